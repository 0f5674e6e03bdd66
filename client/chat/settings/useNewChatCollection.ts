// "New vector db" on chat settings: a knowledge base appears in the list at once, is stored as
// chosen for the chat, and opens.
import { useCallback, useRef, useState } from "react";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { listPlaceholder } from "../../core/transport/listPlaceholder";
import { toast } from "../../core/ui/toast";
import { newCollection, placeholderEntry } from "./chatSettingsForm";

export const NOT_ADDED = "The knowledge base was created but could not be added to the chat";

/**
 * `addToChat` stores the new knowledge base as chosen (answering whether it did); `open` shows it.
 * When it could not be stored the screen stays, with the choice unsaved and a message.
 */
export function useNewChatCollection(addToChat: (id: string) => Promise<boolean>, open: (id: string) => void) {
  const utils = useTRPCUtils();
  const { createOnce } = useLostAnswer();
  const add = useMutation("vector.add");
  const [creating, setCreating] = useState(false);
  const busy = useRef(false);

  const create = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setCreating(true);
    const now = new Date();
    const settings = newCollection(now);
    const placeholder = listPlaceholder(utils, "vector.getAll", placeholderEntry(settings, now));
    await placeholder.show();
    try {
      const created = await createOnce({ list: "vector.getAll", matches: (folder) => folder.name === settings.name }, () =>
        add.mutateAsync(settings),
      );
      if (!created?.id) {
        placeholder.drop();
        toast.error("Something went wrong");
        return;
      }
      placeholder.created(created);
      if (await addToChat(created.id)) open(created.id);
      else toast.error(NOT_ADDED);
    } catch (error) {
      console.error("Create vector error:", error);
      placeholder.drop();
      toast.error("Failed to create folder");
    } finally {
      busy.current = false;
      setCreating(false);
    }
  }, [utils, createOnce, add, addToChat, open]);

  return { creating, create };
}
