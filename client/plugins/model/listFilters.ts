// The search field filters every list of the page by name or description, ignoring case.

export interface Searchable {
  name?: string;
  description?: string;
}

export function matchesSearch(item: Searchable, search: string): boolean {
  const needle = search.toLowerCase();
  if (!needle) return true;
  return (item.name ?? "").toLowerCase().includes(needle) || (item.description ?? "").toLowerCase().includes(needle);
}

export const filterBySearch = <T>(items: readonly T[], search: string, fields: (item: T) => Searchable): T[] =>
  search ? items.filter((item) => matchesSearch(fields(item), search)) : [...items];
