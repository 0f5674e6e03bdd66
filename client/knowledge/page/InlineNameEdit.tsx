import { Check, Pencil, X } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";

const HINT_MS = 5000;

export interface InlineNameEditProps {
  name: string;
  saving: boolean;
  /** Called with the trimmed text, only when it is non-empty and differs from the name. */
  onSave: (name: string) => void;
}

/** The collection's name, editable in place: Enter or leaving the field saves, Escape cancels. */
export function InlineNameEdit({ name, saving, onSave }: InlineNameEditProps) {
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(name);
  const [hint, setHint] = useState(() => name.startsWith("New Folder"));
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!hint) return;
    const timer = setTimeout(() => setHint(false), HINT_MS);
    return () => clearTimeout(timer);
  }, [hint]);

  useEffect(() => {
    if (editing) input.current?.select();
  }, [editing]);

  const start = () => {
    setDraft(name);
    setEditing(true);
  };
  const finish = () => {
    if (!editing) return;
    setEditing(false);
    const trimmed = draft.trim();
    if (trimmed !== "" && trimmed !== name) onSave(trimmed);
  };
  const cancel = () => {
    setEditing(false);
    setDraft(name);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Enter") {
      event.preventDefault();
      finish();
    } else if (event.key === "Escape") {
      event.preventDefault();
      cancel();
    }
  };
  // Buttons keep the focus in the field, so pressing them does not count as leaving it.
  const keepFocus = (event: { preventDefault(): void }) => event.preventDefault();

  if (editing) {
    return (
      <div className="flex min-w-0 items-center gap-1">
        <input
          ref={input}
          autoFocus
          aria-label="Collection name"
          placeholder="Enter name..."
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
          onKeyDown={onKeyDown}
          onBlur={finish}
          className="min-w-0 rounded border border-gray-300 px-2 py-1 text-sm font-medium outline-none focus:border-blue-500"
        />
        <button type="button" aria-label="Save" onMouseDown={keepFocus} onClick={finish} disabled={saving || draft.trim() === ""} className="rounded p-1 text-green-700 hover:bg-green-50 disabled:opacity-40">
          <Check className="size-4" />
        </button>
        <button type="button" aria-label="Cancel" onMouseDown={keepFocus} onClick={cancel} className="rounded p-1 text-gray-600 hover:bg-gray-100">
          <X className="size-4" />
        </button>
      </div>
    );
  }
  return (
    <div className="min-w-0">
      <div className="group flex min-w-0 items-center gap-1">
        <h1 className="truncate font-medium" data-testid="collection-name">{name}</h1>
        <button type="button" aria-label="Edit name" onClick={start} disabled={saving} className="rounded p-1 text-gray-400 opacity-0 hover:bg-gray-100 focus:opacity-100 group-hover:opacity-100">
          <Pencil className="size-3.5" />
        </button>
      </div>
      {hint && <p className="text-xs text-gray-500">Click to rename your folder</p>}
    </div>
  );
}
