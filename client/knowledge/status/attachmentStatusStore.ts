/**
 * One instance of attachment statuses: the reducer's state plus change listeners,
 * shaped for useSyncExternalStore. Messages are applied synchronously, in arrival order.
 */
import {
  applyTaskUpdate,
  clearEntries,
  emptyTaskUpdateState,
  entryOf,
  removeEntry,
  setEntry,
  type AttachmentStatusEntry,
  type AttachmentStatuses,
  type TaskUpdateState,
} from "./taskUpdate";

export interface AttachmentStatusStore {
  /** Entries by key; a new object after every change, the same one otherwise. */
  entries(): AttachmentStatuses;
  subscribe(listener: () => void): () => void;
  applyMessage(payload: unknown, now?: number): void;
  get(key: string): AttachmentStatusEntry | undefined;
  set(key: string, entry: AttachmentStatusEntry): void;
  remove(key: string): void;
  clear(): void;
}

export function createAttachmentStatusStore(): AttachmentStatusStore {
  let state: TaskUpdateState = emptyTaskUpdateState();
  const listeners = new Set<() => void>();

  const commit = (next: TaskUpdateState) => {
    const entriesChanged = next.entries !== state.entries;
    state = next;
    if (entriesChanged) for (const listener of [...listeners]) listener();
  };

  return {
    entries: () => state.entries,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    applyMessage: (payload, now) => commit(applyTaskUpdate(state, payload, now)),
    get: (key) => entryOf(state, key),
    set: (key, entry) => commit(setEntry(state, key, entry)),
    remove: (key) => commit(removeEntry(state, key)),
    clear: () => commit(clearEntries(state)),
  };
}

/** What the store needs of a socket: a Socket.IO client connection fits. */
export interface TaskUpdateSource {
  on(event: "task_update", listener: (payload: unknown) => void): unknown;
  off(event: "task_update", listener: (payload: unknown) => void): unknown;
}

/** Feeds every "task_update" of `source` into `store`, stamped with the arrival time; returns the unsubscribe. */
export function listenForTaskUpdates(source: TaskUpdateSource, store: AttachmentStatusStore): () => void {
  const onTaskUpdate = (payload: unknown) => store.applyMessage(payload, Date.now());
  source.on("task_update", onTaskUpdate);
  return () => {
    source.off("task_update", onTaskUpdate);
  };
}
