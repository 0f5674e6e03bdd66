// The two lists of the Dynamic Context index: folders (knowledge bases) and document templates.

export type ContextItem = { id: string; name: string; desc?: string | null; image?: string | null };

export type ContextKind = "folder" | "template";

const TEMP_PREFIX = "temp-";

let lastTempTime = 0;

/** "temp-" + the time in ms; two placeholders made in the same millisecond still differ. */
export function tempId(now = Date.now()): string {
  lastTempTime = Math.max(now, lastTempTime + 1);
  return TEMP_PREFIX + lastTempTime;
}

export const isPlaceholder = (item: { id: string }) => item.id.startsWith(TEMP_PREFIX);

/** Shown when the name or the description contains the text, ignoring case; an empty text shows all. */
export function matchesSearch(item: ContextItem, query: string): boolean {
  const text = query.trim().toLowerCase();
  if (!text) return true;
  return item.name.toLowerCase().includes(text) || (item.desc ?? "").toLowerCase().includes(text);
}

export const filterItems = <T extends ContextItem>(items: readonly T[] | undefined, query: string): T[] =>
  (items ?? []).filter((item) => matchesSearch(item, query));

export const folderSettings = { strategy: "DOCUMENT", resume: "NONE", embedding: "V3B", sst: true, intent: false } as const;

const shortMoment = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit", hour12: true });

/** What a new folder is created with: "New Folder Dec 14, 10:24 AM" and the default settings. */
export function newFolder(now: Date) {
  return { name: `New Folder ${shortMoment.format(now)}`, desc: "A folder to store and search your documents", ...folderSettings };
}

export const newTemplate = {
  name: "Nuovo Document Template senza nome",
  desc: "Descrizione del mio Document Template senza nome, Iniziamo !!",
} as const;

export type IndexView = "loading" | "noResults" | "welcome" | "sections";

type ListState = { items: readonly ContextItem[] | undefined; loading: boolean };

/**
 * Which body the index shows. A list that failed to load counts as absent: the welcome needs both
 * loaded and empty, and a failed list never turns a search into "No results found" on its own.
 */
export function indexView(folders: ListState, templates: ListState, editorLoading: boolean, query: string): IndexView {
  if (folders.loading || templates.loading || editorLoading) return "loading";
  const shown = filterItems(folders.items, query).length + filterItems(templates.items, query).length;
  if (shown > 0) return "sections";
  if (query.trim()) return "noResults";
  return folders.items && templates.items ? "welcome" : "sections";
}
