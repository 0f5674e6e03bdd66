/** Which card draws a tool call, decided by its name alone. */
export type ToolKind =
  | "weather"
  | "webSearch"
  | "fetch"
  | "calculate"
  | "reasoning"
  | "artifact"
  | "documentSearch"
  | "knowledgeGraphSearch"
  | "plugin";

const EXACT: ReadonlyArray<[string, ToolKind]> = [
  ["getWeather", "weather"],
  ["webSearch", "webSearch"],
  ["fetch", "fetch"],
  ["calculate", "calculate"],
  ["addAReasoningStep", "reasoning"],
  ["createArtifact", "artifact"],
];

export const DOCUMENT_SEARCH_PREFIX = "documentSearch";
export const KNOWLEDGE_GRAPH_PREFIX = "knowledgeGraphSearch";

/** The card for a tool name, or null when the call is not drawn. Order matters: exact names first. */
export function toolKindOf(toolName: string): ToolKind | null {
  for (const [name, kind] of EXACT) if (toolName === name) return kind;
  if (toolName.startsWith(DOCUMENT_SEARCH_PREFIX)) return "documentSearch";
  if (toolName.startsWith(KNOWLEDGE_GRAPH_PREFIX)) return "knowledgeGraphSearch";
  if (toolName.includes("_")) return "plugin";
  return null;
}

/** The collection id a search tool carries after its prefix. */
export function collectionIdOf(toolName: string, prefix: string): string {
  return toolName.startsWith(prefix) ? toolName.slice(prefix.length) : "";
}
