// Small building blocks shared by the settings page's sections.
import * as Switch from "@radix-ui/react-switch";
import { useId, type ReactNode } from "react";

export function SectionHeading({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <div className="mb-6">
      <h2 className="text-xl font-semibold">{title}</h2>
      <p className="text-sm text-gray-500">{subtitle}</p>
    </div>
  );
}

/** A bordered card; without a title its content brings its own heading. */
export function Card({ title, subtitle, label, children }: { title?: string; subtitle?: string; label?: string; children: ReactNode }) {
  return (
    <section aria-label={title ? undefined : label} className="mb-6 rounded-xl border border-gray-200 bg-white p-5">
      {title && <h3 className="font-medium">{title}</h3>}
      {subtitle && <p className="mb-4 text-sm text-gray-500">{subtitle}</p>}
      {title && !subtitle && <div className="mb-3" />}
      {children}
    </section>
  );
}

export function SwitchRow({ label, hint, checked, onChange }: { label: string; hint: string; checked: boolean; onChange: (on: boolean) => void }) {
  const id = useId();
  return (
    <div className="flex items-center justify-between gap-4 py-2">
      <div>
        <label htmlFor={id} className="text-sm font-medium">
          {label}
        </label>
        <p className="text-sm text-gray-500">{hint}</p>
      </div>
      <Switch.Root
        id={id}
        checked={checked}
        onCheckedChange={onChange}
        className="relative h-6 w-11 shrink-0 rounded-full bg-gray-300 transition-colors focus-visible:ring-2 focus-visible:ring-blue-400 focus-visible:outline-none data-[state=checked]:bg-gray-900"
      >
        <Switch.Thumb className="block size-5 translate-x-0.5 rounded-full bg-white shadow transition-transform data-[state=checked]:translate-x-[22px]" />
      </Switch.Root>
    </div>
  );
}
