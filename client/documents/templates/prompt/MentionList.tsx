// The list of questions offered after "@": ArrowUp/ArrowDown move the highlight (wrapping), Enter
// or a click picks, Escape closes.
import type { Mentionable } from "../sections";

export type MentionMenu = { items: Mentionable[]; highlighted: number; left: number; top: number; pick: (item: Mentionable) => void };

/** The highlight after a key, or null when the key is not the list's. */
export function moveHighlight(highlighted: number, count: number, key: string): number | null {
  if (key === "ArrowDown") return count ? (highlighted + 1) % count : 0;
  if (key === "ArrowUp") return count ? (highlighted - 1 + count) % count : 0;
  return null;
}

export function MentionList({ menu }: { menu: MentionMenu }) {
  return (
    <div
      role="listbox"
      aria-label="Integrations"
      style={{ left: menu.left, top: menu.top }}
      className="fixed z-50 min-w-48 rounded-md border border-gray-200 bg-white p-1 text-sm shadow-lg"
    >
      {menu.items.length === 0 && <div className="px-2 py-1 text-gray-500">No matching integrations</div>}
      {menu.items.map((item, index) => (
        <button
          key={item.id}
          type="button"
          role="option"
          aria-selected={index === menu.highlighted}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => menu.pick(item)}
          className={`block w-full rounded px-2 py-1 text-left ${index === menu.highlighted ? "bg-blue-100 text-blue-900" : "hover:bg-gray-100"}`}
        >
          @{item.name}
        </button>
      ))}
    </div>
  );
}
