import type { DocTemplateEntry, ModelRecord } from "../../core/transport/catalogue";
import { matchingTiles } from "../../core/ui/tileSearch";

const contains = (value: unknown, search: string) => typeof value === "string" && value.toLowerCase().includes(search);

/** Up to 6 templates whose name or description holds the search text, ignoring case. */
export function templateTiles<T extends DocTemplateEntry>(templates: readonly T[], search: string): T[] {
  const wanted = search.trim().toLowerCase();
  return templates.filter((t) => !wanted || contains(t.name, wanted) || contains(t.desc, wanted)).slice(0, 6);
}

/** The models whose name, description or id holds the search text, ignoring case. */
export const matchingModels = (models: readonly ModelRecord[], search: string): ModelRecord[] => matchingTiles(models, search);
