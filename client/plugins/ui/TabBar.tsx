import * as Tabs from "@radix-ui/react-tabs";

/** A row of tab buttons: value → label. */
export function TabBar({ tabs, label }: { tabs: readonly (readonly [value: string, label: string])[]; label?: string }) {
  return (
    <Tabs.List aria-label={label} className="mb-4 inline-flex gap-1 rounded-lg bg-gray-100 p-1">
      {tabs.map(([value, text]) => (
        <Tabs.Trigger
          key={value}
          value={value}
          className="rounded-md px-4 py-1.5 text-sm text-gray-600 data-[state=active]:bg-white data-[state=active]:font-medium data-[state=active]:text-gray-900 data-[state=active]:shadow-sm"
        >
          {text}
        </Tabs.Trigger>
      ))}
    </Tabs.List>
  );
}
