// The sidebar's recent list: chats and documents merged, newest first.

export type InteractionType = "chat" | "editor";

export type RecentInteraction = { name: string; url: string; id: string; type: InteractionType };

type Moment = Date | string | number | null | undefined;

/** What both recent-list procedures answer per record. */
export type RecentSource = { id: string; name: string; createdAt: Moment; updatedAt?: Moment };

export const RECENT_LIMIT = 6;

const urlPrefix: Record<InteractionType, string> = { chat: "/inter/chat/", editor: "/inter/editor/" };

function millis(moment: Moment): number | undefined {
  if (moment === null || moment === undefined) return undefined;
  const value = new Date(moment).getTime();
  return Number.isNaN(value) ? undefined : value;
}

/** `updatedAt` unless absent or the zero time, else `createdAt`; records with neither sort last. */
export function timeKey(record: Pick<RecentSource, "createdAt" | "updatedAt">): number {
  const updated = millis(record.updatedAt);
  if (updated !== undefined && updated !== 0) return updated;
  return millis(record.createdAt) ?? Number.NEGATIVE_INFINITY;
}

export function recentInteractions(
  chats: readonly RecentSource[] | null | undefined,
  editors: readonly RecentSource[] | null | undefined,
  limit = RECENT_LIMIT,
): RecentInteraction[] {
  const tagged = (records: readonly RecentSource[] | null | undefined, type: InteractionType) =>
    (records ?? []).map((record) => ({ record, type }));
  return [...tagged(chats, "chat"), ...tagged(editors, "editor")]
    .map((entry) => ({ ...entry, key: timeKey(entry.record) }))
    .sort((a, b) => (a.key === b.key ? 0 : a.key < b.key ? 1 : -1))
    .slice(0, limit)
    .map(({ record, type }) => ({ name: record.name, url: urlPrefix[type] + record.id, id: record.id, type }));
}

/** Names longer than this scroll while the pointer is over their row. */
export const MARQUEE_THRESHOLD = 20;

export const needsMarquee = (name: string) => Array.from(name).length > MARQUEE_THRESHOLD;
