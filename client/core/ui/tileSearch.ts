const contains = (value: unknown, search: string) => typeof value === "string" && value.toLowerCase().includes(search);

/** The tiles whose name, description or id holds the search text, ignoring case. */
export function matchingTiles<T extends { id: string; name?: unknown; desc?: unknown }>(tiles: readonly T[], search: string): T[] {
  const wanted = search.trim().toLowerCase();
  return tiles.filter((t) => !wanted || contains(t.name, wanted) || contains(t.desc, wanted) || contains(t.id, wanted));
}
