import type { ReactNode } from "react";

/** One section of a settings screen: its title block beside the controls (above them on narrow windows). */
export function SettingsSection({ title, subtitle, children }: { title: ReactNode; subtitle: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-4 border-b-8 border-gray-50 py-8 md:flex-row md:gap-6">
      <div className="md:w-1/3">
        <h2 className="text-base font-semibold text-gray-900">{title}</h2>
        <p className="mt-1 text-sm text-gray-500">{subtitle}</p>
      </div>
      <div className="flex flex-1 flex-col gap-3">{children}</div>
    </section>
  );
}
