// The draft and the pending attachments, kept in local storage so they survive a restart.
import { useCallback, useMemo, useState } from "react";
import { readText } from "../../core/storage/localStore";
import { useLocalStorage } from "../../core/storage/useLocalStorage";
import { draftFromStored, draftKey, pendingAttachmentsKey, pendingFromStored, type PendingAttachment } from "./pendingAttachments";

export function useDraft() {
  const [input, setInputState] = useState(() => draftFromStored(readText(draftKey)));
  const [, storeDraft, removeDraft] = useLocalStorage<string>(draftKey, "");
  const setInput = useCallback(
    (next: string) => {
      setInputState(next);
      storeDraft(next);
    },
    [storeDraft],
  );
  const clearDraft = useCallback(() => {
    setInputState("");
    removeDraft();
  }, [removeDraft]);
  return { input, setInput, clearDraft };
}

type PendingUpdate = (previous: PendingAttachment[]) => PendingAttachment[];

export function usePendingAttachments(chatId: string) {
  const [stored, setStored] = useLocalStorage<unknown>(pendingAttachmentsKey(chatId), []);
  const pending = useMemo(() => pendingFromStored(stored), [stored]);
  const updatePending = useCallback(
    (update: PendingUpdate) => setStored((previous: unknown) => update(pendingFromStored(previous))),
    [setStored],
  );
  return { pending, updatePending };
}
