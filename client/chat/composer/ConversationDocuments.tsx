import { FileText, X } from "lucide-react";
import type { CollectionRecord } from "../../core/transport/catalogue";

const documentPrefix = "Document: ";

/** The temporary collections of documents uploaded in this chat view. */
export function ConversationDocuments({
  documentIds,
  collections,
  onRemove,
}: {
  documentIds: readonly string[];
  collections: readonly CollectionRecord[] | undefined;
  onRemove: (id: string) => void;
}) {
  const shown = (collections ?? []).filter((collection) => documentIds.includes(collection.id));
  if (shown.length === 0) return null;
  return (
    <div data-testid="conversation-documents" className="flex flex-col gap-1 text-xs">
      <span className="text-gray-500">📎 Documents available for this conversation:</span>
      <div className="flex flex-wrap gap-1">
        {shown.map((collection) => (
          <span key={collection.id} className="group flex items-center gap-1 rounded-full border bg-gray-50 px-2 py-0.5">
            <FileText className="size-3" />
            <span className="max-w-[150px] truncate">
              {collection.name.startsWith(documentPrefix) ? collection.name.slice(documentPrefix.length) : collection.name}
            </span>
            <button
              type="button"
              aria-label="Remove document from context"
              onClick={() => onRemove(collection.id)}
              className="opacity-0 group-hover:opacity-100 focus:opacity-100"
            >
              <X className="size-3" />
            </button>
          </span>
        ))}
      </div>
    </div>
  );
}
