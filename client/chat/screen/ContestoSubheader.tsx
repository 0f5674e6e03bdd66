import { AtSign, LoaderCircle, X } from "lucide-react";
import { useState } from "react";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { useChatContextList } from "../composer/chatContextList";

const NEW_CHAT_SETTLE_MS = 300;

/** The chat's context collections as removable chips; shown only when there are any. */
export function ContestoSubheader({ chatId, recordIds }: { chatId: string; recordIds: readonly string[] | null }) {
  const [chatVectors, setChatVectors] = useChatContextList(chatId, recordIds);
  const isNew = recordIds === null;
  const collections = useQuery("vector.getAll");
  const utils = useTRPCUtils();
  const [removing, setRemoving] = useState(false);
  const setChat = useMutation("chat.setChat", {
    onSuccess: () => {
      void utils.invalidate("chat.getChat", chatId);
      void utils.invalidate("chat.getLast");
    },
    onError: (error) => console.error("Context removal error:", error.message),
    onSettled: () => setRemoving(false),
  });

  if (chatVectors.length === 0) return null;
  const byId = new Map((collections.data ?? []).map((collection) => [collection.id, collection]));

  const remove = (id: string) => {
    const next = chatVectors.filter((entry) => entry !== id);
    setRemoving(true);
    setChatVectors(next);
    if (isNew) setTimeout(() => setRemoving(false), NEW_CHAT_SETTLE_MS);
    else setChat.mutate({ chatId, vectorId: next });
  };

  return (
    <div data-testid="contesto" className="absolute inset-x-0 top-[60px] z-10 flex items-center gap-3 border-b border-gray-100 bg-white/80 px-4 py-2 backdrop-blur">
      <span className="text-sm font-medium">Contesto</span>
      <div className="flex gap-2 overflow-x-auto">
        {chatVectors.map((id) => {
          const collection = byId.get(id);
          if (!collection) return null;
          return (
            <div key={id} className="relative flex shrink-0 items-center gap-1.5 rounded-full border border-gray-200 py-1 pr-1 pl-2 text-sm">
              {collection.image ? <img src={collection.image} alt="" className="size-4 rounded-full" /> : <AtSign className="size-4" />}
              <span>{collection.name}</span>
              <button
                type="button"
                aria-label={`Rimuovi ${collection.name}`}
                disabled={removing}
                onClick={() => remove(id)}
                className="flex size-4 items-center justify-center rounded-full bg-red-500 text-white"
              >
                <X className="size-3" />
              </button>
              {removing && (
                <div className="absolute inset-0 flex items-center justify-center rounded-full bg-white/70">
                  <LoaderCircle aria-label="Caricamento" className="size-4 animate-spin" />
                </div>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
