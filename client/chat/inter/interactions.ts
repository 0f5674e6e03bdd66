// The interactions list: chats and editor documents, searched by name, favourites apart.

export type InteractionItem = { id: string; name?: string | null; type: string; link: string; loved?: boolean };

export const isChat = (item: Pick<InteractionItem, "type">) => item.type === "chat";

export const displayName = (item: Pick<InteractionItem, "name">) => item.name || "Senza titolo";

export const kindLabel = (item: Pick<InteractionItem, "type">) => (isChat(item) ? "Conversazione chat" : "Documento editor");

/** Items whose name contains the text, ignoring case; items without a name never match a text. */
export function splitInteractions<T extends InteractionItem>(items: readonly T[] | undefined, query: string) {
  const text = query.trim().toLowerCase();
  const shown = (items ?? []).filter((item) => !text || (item.name ?? "").toLowerCase().includes(text));
  return { favourites: shown.filter((item) => item.loved === true), others: shown.filter((item) => item.loved !== true) };
}

export const emptyHint = (query: string) =>
  query.trim() ? `Nessun risultato per "${query.trim()}"` : "Inizia una nuova chat o crea un nuovo editor";

export const withLoved = <T extends InteractionItem>(list: readonly T[] | undefined, id: string, loved: boolean) =>
  list?.map((item) => (item.id === id ? { ...item, loved } : item));
