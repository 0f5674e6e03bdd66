import { Card, SectionHeading } from "../parts";
import { LocaleSwitcher } from "../LocaleSwitcher";
import type { FontSize, Theme, UserForm } from "../userForm";

const themes: { value: Theme; swatch: string }[] = [
  { value: "light", swatch: "bg-white" },
  { value: "dark", swatch: "bg-gray-800" },
  { value: "system", swatch: "bg-gradient-to-r from-white to-gray-800" },
];
const sizes: { value: FontSize; text: string }[] = [
  { value: "small", text: "text-sm" },
  { value: "medium", text: "text-base" },
  { value: "large", text: "text-lg" },
];

const choice = (chosen: boolean) =>
  `flex flex-1 flex-col items-center gap-2 rounded-lg border p-3 ${chosen ? "border-gray-900 ring-2 ring-gray-900" : "border-gray-200 hover:border-gray-400"}`;

export function AppearanceSection({ form, change }: { form: UserForm; change: (patch: Partial<UserForm>) => void }) {
  return (
    <>
      <SectionHeading title="Appearance" subtitle="Customize how Veltrium looks" />
      <Card title="Theme">
        <div role="group" aria-label="Theme" className="flex gap-3">
          {themes.map(({ value, swatch }) => (
            <button key={value} type="button" aria-pressed={form.theme === value} onClick={() => change({ theme: value })} className={choice(form.theme === value)}>
              <span aria-hidden className={`h-10 w-full rounded border border-gray-200 ${swatch}`} />
              <span className="text-sm">{value}</span>
            </button>
          ))}
        </div>
      </Card>
      <Card title="Font Size">
        <div role="group" aria-label="Font Size" className="flex gap-3">
          {sizes.map(({ value, text }) => (
            <button key={value} type="button" aria-pressed={form.fontSize === value} onClick={() => change({ fontSize: value })} className={choice(form.fontSize === value)}>
              <span className={text}>{value}</span>
            </button>
          ))}
        </div>
      </Card>
      <Card title="Language">
        <LocaleSwitcher />
      </Card>
    </>
  );
}
