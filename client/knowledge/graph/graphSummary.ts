// Reads the appliance's analysis answers, which may be partial: every missing figure is 0.
import { isAnalysisRunning } from "../page/fileStats";

export interface TopEntity {
  name: string;
  type: string;
  mentions: number;
}

export interface GraphCounts {
  people: number;
  orgs: number;
  places: number;
  relations: number;
}

export interface GraphSummary {
  summaryText: string;
  counts: GraphCounts;
  topEntities: TopEntity[];
  generatedAt: Date | null;
}

const TOP_ENTITIES_SHOWN = 8;

type Loose = Record<string, unknown>;
const record = (value: unknown): Loose => (typeof value === "object" && value !== null ? (value as Loose) : {});
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const text = (value: unknown) => (typeof value === "string" ? value : "");

/** The status text of `vector.getGraphRAGStatus`, or undefined when there is none. */
export function graphStatusOf(data: unknown): string | undefined {
  const status = record(data).status;
  return typeof status === "string" ? status : undefined;
}

export const isCompleted = (status: string | undefined) => status === "completed";
export { isAnalysisRunning };

function dateOf(value: unknown): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value === "string" || typeof value === "number") {
    const date = new Date(value);
    return Number.isNaN(date.getTime()) ? null : date;
  }
  return null;
}

/** The summary of `vector.getGraphRAGSummary`, or null when the answer holds none. */
export function readGraphSummary(data: unknown): GraphSummary | null {
  const holder = record(data).summary;
  if (typeof holder !== "object" || holder === null) return null;
  const summary = record(holder);
  const stats = record(summary.stats);
  const types = record(stats.entity_type_counts);
  const entities = Array.isArray(summary.top_entities) ? summary.top_entities : [];
  return {
    summaryText: text(summary.summary_text),
    counts: { people: count(types.person), orgs: count(types.organization), places: count(types.location), relations: count(stats.relationship_count) },
    topEntities: entities.slice(0, TOP_ENTITIES_SHOWN).map((entry) => {
      const entity = record(entry);
      return { name: text(entity.name), type: text(entity.type) || "other", mentions: count(entity.mentions) };
    }),
    generatedAt: dateOf(summary.generated_at),
  };
}
