/** Reading a knowledge-graph search result: JSON text with entities, relationships and passages. */
import { isObject, parseJson } from "./jsonValue";

export interface GraphEntity {
  name: string;
  type: string;
  description?: string;
  score?: number;
}
export interface GraphRelationship {
  source: string;
  type: string;
  target: string;
}
export interface GraphResult {
  entities: GraphEntity[];
  relationships: GraphRelationship[];
  textChunks: string[];
}

const GRAPH_KEYS = ["entities", "relationships", "text_chunks"];

function text(value: unknown): string {
  return typeof value === "string" ? value : value === undefined || value === null ? "" : String(value);
}

function records(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value) ? value.filter(isObject) : [];
}

/** The graph in a result, or null when the result is not JSON text with at least one graph key. */
export function parseGraphResult(result: unknown): GraphResult | null {
  if (typeof result !== "string" || !result.trim().startsWith("{")) return null;
  const parsed = parseJson(result);
  if (!parsed.ok || !isObject(parsed.value)) return null;
  const graph = parsed.value;
  if (!GRAPH_KEYS.some((key) => key in graph)) return null;
  return {
    entities: records(graph.entities).map((e) => ({
      name: text(e.name),
      type: text(e.type),
      description: typeof e.description === "string" ? e.description : undefined,
      score: typeof e.score === "number" ? e.score : undefined,
    })),
    relationships: records(graph.relationships).map((r) => ({ source: text(r.source), type: text(r.type), target: text(r.target) })),
    textChunks: records(graph.text_chunks).map((c) => text(c.text)),
  };
}

export function isEmptyGraph(graph: GraphResult): boolean {
  return graph.entities.length === 0 && graph.relationships.length === 0 && graph.textChunks.length === 0;
}

export function graphHeading(graph: GraphResult): string {
  const { entities, relationships, textChunks } = graph;
  const passages = textChunks.length > 0 ? `, ${textChunks.length} testi` : "";
  return `Trovati ${entities.length} entità, ${relationships.length} relazioni${passages}`;
}

/** The first `length` characters, with "..." when the text was longer. */
export function cut(text: string, length: number): string {
  return text.length > length ? `${text.slice(0, length)}...` : text;
}

/** "organization • Produttore": the type, then the description cut to 100 characters. */
export function entityLine(entity: GraphEntity): string {
  return entity.description ? `${entity.type} • ${cut(entity.description, 100)}` : entity.type;
}

/** A present, non-zero score as a whole percentage ("92%"); otherwise nothing. */
export function scoreText(score: number | undefined): string | undefined {
  return score ? `${Math.round(score * 100)}%` : undefined;
}

export const ENTITY_KINDS = ["person", "organization", "location", "event", "concept", "document"] as const;
export type EntityKind = (typeof ENTITY_KINDS)[number] | "other";

export function entityKindOf(type: string): EntityKind {
  const lower = type.toLowerCase();
  return (ENTITY_KINDS as readonly string[]).includes(lower) ? (lower as EntityKind) : "other";
}
