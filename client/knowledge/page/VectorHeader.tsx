import { ArrowLeft, PanelLeft, Settings } from "lucide-react";
import { Link, useSearchParams } from "react-router";
import { useSidebarToggle } from "../../core/navigation/sidebarToggle";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { InlineNameEdit } from "./InlineNameEdit";
import { useRenameCollection } from "./useRenameCollection";

/** `readOnly` (a viewer of a shared collection) shows the name without the rename control. */
export function VectorHeader({ vector, readOnly }: { vector: CollectionRecord; readOnly: boolean }) {
  const toggleSidebar = useSidebarToggle();
  const [query] = useSearchParams();
  const chatId = query.get("updateChatReference");
  const { rename, saving } = useRenameCollection(vector);
  return (
    <header className="flex h-[60px] shrink-0 items-center gap-2 border-b border-gray-100 bg-white px-4">
      <button type="button" aria-label="Toggle Sidebar" onClick={toggleSidebar} className="flex size-7 shrink-0 items-center justify-center rounded hover:bg-gray-100">
        <PanelLeft className="size-4" />
      </button>
      {chatId && (
        <Link to={`/inter/chat/${encodeURIComponent(chatId)}/settings`} className="flex shrink-0 items-center gap-1 rounded px-2 py-1 text-sm hover:bg-gray-100">
          <ArrowLeft className="size-4" />
          Torna alla chat
        </Link>
      )}
      <div className="min-w-0 flex-1">
        {readOnly ? (
          <h1 className="truncate font-medium" data-testid="collection-name">
            {vector.name}
          </h1>
        ) : (
          <InlineNameEdit key={vector.name} name={vector.name} saving={saving} onSave={rename} />
        )}
      </div>
      <Link to={`/dc/vector/${encodeURIComponent(vector.id)}/settings`} className="flex shrink-0 items-center gap-1 rounded px-2 py-1 text-sm hover:bg-gray-100">
        <Settings className="size-4" />
        Settings
      </Link>
    </header>
  );
}
