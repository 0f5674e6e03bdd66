// "User Input Fields" and "Key Points": numbered rows of text with a delete button, and an add button.
import { Plus, Trash2 } from "lucide-react";
import { orderItems, type Item } from "./sections";

type Props = {
  title: string;
  note?: string;
  counter: string;
  placeholder: string;
  addLabel: string;
  items: Item[];
  onAdd: () => void;
  onRename: (id: string, name: string) => void;
  onRemove: (id: string) => void;
};

export function ItemList({ title, note, counter, placeholder, addLabel, items, onAdd, onRename, onRemove }: Props) {
  return (
    <section className="space-y-2">
      <div className="flex items-baseline justify-between">
        <h4 className="text-sm font-semibold">{title}</h4>
        <span className="text-xs text-gray-500">{counter}</span>
      </div>
      {note && <p className="text-xs text-gray-500">{note}</p>}
      {orderItems(items).map((item, index) => (
        <div key={item.id} className="flex items-center gap-2">
          <span className="w-6 text-right text-xs text-gray-500">{index + 1}</span>
          <input
            value={item.name}
            onChange={(event) => onRename(item.id, event.target.value)}
            placeholder={placeholder}
            aria-label={`${title} ${index + 1}`}
            className="min-w-0 flex-1 rounded-md border border-gray-300 px-2 py-1 text-sm"
          />
          <button type="button" aria-label={`Delete ${title} ${index + 1}`} onClick={() => onRemove(item.id)} className="rounded p-1 text-gray-500 hover:bg-red-50 hover:text-red-600">
            <Trash2 className="size-4" />
          </button>
        </div>
      ))}
      <button type="button" onClick={onAdd} className="flex items-center gap-1 text-sm text-blue-700 hover:underline">
        <Plus className="size-4" /> {addLabel}
      </button>
    </section>
  );
}
