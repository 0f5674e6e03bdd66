// The draft and the pending attachments, kept in local storage so they survive a restart.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { readText, subscribe } from "../../core/storage/localStore";
import { useLocalStorage } from "../../core/storage/useLocalStorage";
import { draftFromStored, draftKey, pendingAttachmentsKey, pendingFromStored, type PendingAttachment } from "./pendingAttachments";

/** The draft text; a draft stored by someone else (a failed turn given back) is taken over. */
export function useDraft() {
  const [input, setInputState] = useState(() => draftFromStored(readText(draftKey)));
  const [, storeDraft, removeDraft] = useLocalStorage<string>(draftKey, "");
  const written = useRef(input);
  useEffect(
    () =>
      subscribe(draftKey, () => {
        const stored = draftFromStored(readText(draftKey));
        if (stored === written.current) return;
        written.current = stored;
        setInputState(stored);
      }),
    [],
  );
  const setInput = useCallback(
    (next: string) => {
      written.current = next;
      setInputState(next);
      storeDraft(next);
    },
    [storeDraft],
  );
  const clearDraft = useCallback(() => {
    written.current = "";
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
