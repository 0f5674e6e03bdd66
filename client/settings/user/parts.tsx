// Small building blocks shared by the settings page's sections.
import * as Dialog from "@radix-ui/react-dialog";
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

type ConfirmProps = {
  open: boolean;
  title: string;
  description: string;
  confirmLabel: string;
  cancelLabel: string;
  destructive?: boolean;
  busy?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
};

/** A modal question with a cancel and a confirm button; Escape and the overlay cancel. */
export function ConfirmDialog({ open, title, description, confirmLabel, cancelLabel, destructive = false, busy = false, onConfirm, onCancel }: ConfirmProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && !busy && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 w-[calc(100%-2rem)] max-w-md -translate-x-1/2 -translate-y-1/2 rounded-xl bg-white p-6 shadow-xl">
          <Dialog.Title className="text-lg font-semibold">{title}</Dialog.Title>
          <Dialog.Description className="mt-2 text-sm text-gray-600">{description}</Dialog.Description>
          <div className="mt-6 flex justify-end gap-2">
            <button type="button" onClick={onCancel} disabled={busy} className="rounded-md border border-gray-300 px-4 py-2 text-sm hover:bg-gray-50 disabled:opacity-60">
              {cancelLabel}
            </button>
            <button
              type="button"
              onClick={onConfirm}
              disabled={busy}
              aria-busy={busy}
              className={`rounded-md px-4 py-2 text-sm font-medium text-white disabled:opacity-60 ${destructive ? "bg-red-600 hover:bg-red-700" : "bg-gray-900 hover:bg-gray-700"}`}
            >
              {confirmLabel}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
