/**
 * One instance of attachment statuses: the reducer's state plus change listeners,
 * shaped for useSyncExternalStore. Messages are applied synchronously, in arrival order.
 */
import { taskUpdateChange, type AttachmentStatusEntry, type AttachmentStatuses } from "./taskUpdate";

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

/** Keys come from the network ("__proto__", "constructor"): records without a prototype take any of them as data. */
const record = <T,>(): Record<string, T> => Object.create(null) as Record<string, T>;

/**
 * Entries change in place until someone reads them: the record handed out is never changed again,
 * the next change works on a copy. Hundreds of messages a second read once a frame cost one copy a
 * frame, not one per message.
 */
export function createAttachmentStatusStore(): AttachmentStatusStore {
  let entries = record<AttachmentStatusEntry>();
  let handedOut = false;
  const clientIdsByTask = record<string>();
  const listeners = new Set<() => void>();

  const changed = () => {
    for (const listener of [...listeners]) listener();
  };
  const writable = () => {
    if (handedOut) {
      entries = Object.assign(record<AttachmentStatusEntry>(), entries);
      handedOut = false;
    }
    return entries;
  };

  return {
    entries: () => {
      handedOut = true;
      return entries;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    applyMessage(payload, now) {
      const change = taskUpdateChange({ entries, clientIdsByTask }, payload, now);
      if (change?.pairing) clientIdsByTask[change.pairing.taskId] = change.pairing.clientId;
      const keys = change ? Object.keys(change.writes) : [];
      if (change === undefined || keys.length === 0) return;
      const target = writable();
      for (const key of keys) target[key] = change.writes[key];
      changed();
    },
    get: (key) => (Object.hasOwn(entries, key) ? entries[key] : undefined),
    set(key, entry) {
      writable()[key] = entry;
      changed();
    },
    remove(key) {
      if (!Object.hasOwn(entries, key)) return;
      delete writable()[key];
      changed();
    },
    clear() {
      if (Object.keys(entries).length === 0) return;
      entries = record();
      handedOut = false;
      changed();
    },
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
