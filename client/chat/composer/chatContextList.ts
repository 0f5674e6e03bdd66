// The chat-level context list: one list per open chat, shared by every part of the chat screen
// that shows or edits it, initialised from the chat record and dropped when no one holds it.
import { useCallback, useEffect, useSyncExternalStore } from "react";

type Entry = { list: readonly string[]; holders: number; listeners: Set<() => void> };

const lists = new Map<string, Entry>();
const empty: readonly string[] = [];

function entryOf(chatId: string): Entry {
  let entry = lists.get(chatId);
  if (!entry) {
    entry = { list: empty, holders: 0, listeners: new Set() };
    lists.set(chatId, entry);
  }
  return entry;
}

let initialised = new WeakSet<Entry>();

function setList(chatId: string, list: readonly string[]) {
  const entry = entryOf(chatId);
  initialised.add(entry);
  entry.list = list;
  for (const listener of [...entry.listeners]) listener();
}

/** Forgets every list; for tests. */
export function resetChatContextLists(): void {
  lists.clear();
  initialised = new WeakSet();
}

/**
 * The chat's context list and its setter. `recordIds` is the record's `vectorId` once the
 * record is loaded (null for a chat without a record), undefined while it loads; it seeds the
 * list only until the list is first set.
 */
export function useChatContextList(
  chatId: string,
  recordIds: readonly string[] | null | undefined,
): [readonly string[], (next: readonly string[] | ((previous: readonly string[]) => readonly string[])) => void] {
  useEffect(() => {
    const entry = entryOf(chatId);
    entry.holders += 1;
    return () => {
      entry.holders -= 1;
      if (entry.holders === 0 && lists.get(chatId) === entry) lists.delete(chatId);
    };
  }, [chatId]);

  useEffect(() => {
    const entry = entryOf(chatId);
    if (recordIds !== undefined && !initialised.has(entry)) setList(chatId, recordIds ?? empty);
  }, [chatId, recordIds]);

  const list = useSyncExternalStore(
    useCallback(
      (onChange: () => void) => {
        const entry = entryOf(chatId);
        entry.listeners.add(onChange);
        return () => entry.listeners.delete(onChange);
      },
      [chatId],
    ),
    () => lists.get(chatId)?.list ?? empty,
  );

  const update = useCallback(
    (next: readonly string[] | ((previous: readonly string[]) => readonly string[])) =>
      setList(chatId, typeof next === "function" ? next(entryOf(chatId).list) : next),
    [chatId],
  );
  return [list, update];
}
