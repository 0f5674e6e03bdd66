import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { perFrame } from "../../core/hooks/perFrame";
import { createAttachmentStatusStore, listenForTaskUpdates, type TaskUpdateSource } from "./attachmentStatusStore";
import type { AttachmentStatusEntry, AttachmentStatuses } from "./taskUpdate";

export type { TaskUpdateSource } from "./attachmentStatusStore";

export interface DocumentAttachmentStatus {
  attachmentStatuses: AttachmentStatuses;
  /** Always reads the latest entries, also from timers set up earlier. */
  getAttachmentStatus: (key: string) => AttachmentStatusEntry | undefined;
  updateAttachmentStatus: (key: string, entry: AttachmentStatusEntry) => void;
  removeAttachmentStatus: (key: string) => void;
  clearAllStatuses: () => void;
}

export interface StatusOptions {
  /** Draws the screen at most once per animation frame, whatever the rate of messages. */
  perFrame?: boolean;
}

/**
 * Per-screen attachment statuses. Starts empty, applies every "task_update" of the
 * given socket from mount on, and stops listening on unmount or when the socket changes.
 */
export function useDocumentAttachmentStatus(source: TaskUpdateSource | null | undefined, options: StatusOptions = {}): DocumentAttachmentStatus {
  const [store] = useState(createAttachmentStatusStore);
  const batched = options.perFrame === true;
  const subscribe = useMemo(() => (batched ? perFrame(store.subscribe) : store.subscribe), [batched, store]);
  const attachmentStatuses = useSyncExternalStore(subscribe, store.entries);

  useEffect(() => {
    if (!source) return;
    return listenForTaskUpdates(source, store);
  }, [source, store]);

  return useMemo(
    () => ({
      attachmentStatuses,
      getAttachmentStatus: store.get,
      updateAttachmentStatus: store.set,
      removeAttachmentStatus: store.remove,
      clearAllStatuses: store.clear,
    }),
    [attachmentStatuses, store],
  );
}
