// "New vector db" on chat settings: a knowledge base appears in the list at once, is chosen for the
// chat when the chat has a record, and opens.
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { newCollection, placeholderEntry } from "./chatSettingsForm";

export function useNewChatCollection(chatId: string, hasRecord: boolean, selection: readonly string[] | undefined) {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const add = useMutation("vector.add");
  const setChat = useMutation("chat.setChat");
  const [creating, setCreating] = useState(false);
  const busy = useRef(false);

  const create = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setCreating(true);
    const now = new Date();
    const settings = newCollection(now);
    const placeholder = placeholderEntry(settings, now);
    const withoutPlaceholder = () => utils.setData("vector.getAll", undefined, (list) => list?.filter((v) => v.id !== placeholder.id));
    utils.setData("vector.getAll", undefined, (list) => [...(list ?? []), placeholder]);
    try {
      const created = await add.mutateAsync(settings);
      if (!created?.id) {
        withoutPlaceholder();
        toast.error("Something went wrong");
        return;
      }
      utils.setData("vector.getAll", undefined, (list) => list?.map((v) => (v.id === placeholder.id ? created : v)));
      if (hasRecord) {
        await setChat.mutateAsync({ chatId, vectorId: [...(selection ?? []), created.id] }).catch((error: unknown) => {
          console.error("Save chat knowledge base error:", error);
          toast.error("The knowledge base was created but could not be added to the chat");
        });
        void utils.invalidate("chat.getChat", chatId);
      }
      void navigate(`/dc/vector/${encodeURIComponent(created.id)}?updateChatReference=${encodeURIComponent(chatId)}`);
    } catch (error) {
      console.error("Create vector error:", error);
      withoutPlaceholder();
      toast.error("Failed to create folder");
    } finally {
      busy.current = false;
      setCreating(false);
    }
  }, [utils, add, setChat, chatId, hasRecord, selection, navigate]);

  return { creating, create };
}
