import * as Popover from "@radix-ui/react-popover";
import { AtSign, Check, FileText } from "lucide-react";
import { useRef, useState } from "react";
import type { CollectionRecord } from "../../core/transport/catalogue";

export type ContextScope = "message" | "chat";

export interface ContextPopoverProps {
  disabled: boolean;
  collections: readonly CollectionRecord[] | undefined;
  messageOnly: readonly string[];
  chatLevel: readonly string[];
  onToggle: (scope: ContextScope, id: string) => void;
  /** Called when "Done" has closed the popover: focus goes where it says instead of back to the button. */
  onDone: () => void;
}

const scopes: readonly { scope: ContextScope; title: string; hint: string }[] = [
  { scope: "message", title: "This message only", hint: "Context for current message" },
  { scope: "chat", title: "Entire chat", hint: "Context for all messages" },
];

function CollectionIcon({ collection }: { collection: CollectionRecord }) {
  if (collection.image) return <img src={collection.image} alt="" className="size-5 rounded object-cover" />;
  if (collection.isTemporary) return <FileText className="size-4" />;
  return <AtSign className="size-4" />;
}

/** Picks knowledge bases as context for the next message or for the whole chat. */
export function ContextPopover({ disabled, collections, messageOnly, chatLevel, onToggle, onDone }: ContextPopoverProps) {
  const [open, setOpen] = useState(false);
  const [scope, setScope] = useState<ContextScope>("message");
  const [search, setSearch] = useState("");
  const searchField = useRef<HTMLInputElement>(null);
  const closedByDone = useRef(false);
  const selected = scope === "message" ? messageOnly : chatLevel;
  const all = collections ?? [];
  const matches = all.filter((collection) => collection.name.toLowerCase().includes(search.toLowerCase()));

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger asChild>
        <button type="button" aria-label="Mention" disabled={disabled} className="relative rounded-md p-1.5 hover:bg-gray-100 disabled:opacity-50">
          <AtSign className="size-4" />
          {(messageOnly.length > 0 || chatLevel.length > 0) && (
            <span data-testid="context-dot" className="absolute top-0.5 right-0.5 size-1.5 rounded-full bg-green-500" />
          )}
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          side="top"
          align="start"
          className="z-50 w-72 rounded-lg border bg-white p-3 shadow-md"
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            searchField.current?.focus();
          }}
          onCloseAutoFocus={(event) => {
            if (!closedByDone.current) return;
            closedByDone.current = false;
            event.preventDefault();
            onDone();
          }}
        >
          <h4 className="mb-2 text-sm font-medium">Add Vector Context</h4>
          <div role="radiogroup" className="mb-2 grid grid-cols-2 gap-1">
            {scopes.map((choice) => (
              <button
                key={choice.scope}
                type="button"
                role="radio"
                aria-checked={scope === choice.scope}
                onClick={() => setScope(choice.scope)}
                className={`rounded-md border p-2 text-left text-xs ${scope === choice.scope ? "border-blue-500 bg-blue-50" : ""}`}
              >
                <div className="font-medium">{choice.title}</div>
                <div className="text-gray-600">{choice.hint}</div>
              </button>
            ))}
          </div>
          <input
            ref={searchField}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Search vectors..."
            className="mb-2 w-full rounded-md border px-2 py-1 text-sm"
          />
          <div role={all.length ? "menu" : undefined} aria-label={all.length ? "Vectors" : undefined} className="max-h-48 overflow-y-auto">
            {all.length === 0 ? (
              <div className="p-2 text-sm text-gray-500">No vectors available</div>
            ) : (
              matches.map((collection) => {
                const checked = selected.includes(collection.id);
                return (
                  <button
                    key={collection.id}
                    type="button"
                    role="menuitemcheckbox"
                    aria-checked={checked}
                    onClick={() => onToggle(scope, collection.id)}
                    className="flex w-full items-center gap-2 rounded-md p-1.5 text-left text-sm hover:bg-gray-100"
                  >
                    <CollectionIcon collection={collection} />
                    <span className="flex-1 truncate">{collection.name}</span>
                    {checked && <Check aria-label="Selected" className="size-4 text-blue-600" />}
                  </button>
                );
              })
            )}
          </div>
          <div className="mt-2 flex items-center justify-between border-t pt-2 text-xs text-gray-500">
            <span>
              {messageOnly.length} selected for message · {chatLevel.length} selected for chat
            </span>
            <button
              type="button"
              onClick={() => {
                closedByDone.current = true;
                setOpen(false);
                setSearch("");
              }}
              className="rounded-md bg-black px-2 py-1 text-white"
            >
              Done
            </button>
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
