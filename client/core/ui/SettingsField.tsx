import type { ReactNode } from "react";

export const settingsInputClass = "mt-1 w-full rounded-md border border-gray-300 px-3 py-2 text-sm outline-none focus:border-blue-500";

/** One labelled control of a settings section, with its explanation underneath. */
export function SettingsField({ id, title, note, children }: { id: string; title: string; note: string; children: ReactNode }) {
  return (
    <div>
      <label htmlFor={id} className="block text-sm font-medium">
        {title}
      </label>
      {children}
      <p className="mt-1 text-xs text-gray-500">{note}</p>
    </div>
  );
}
