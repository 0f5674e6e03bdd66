// The assistant's built-in tools, which the user switches on and off for every chat.
import type { ToolSettings } from "../../core/transport/catalogue";

export type BuiltinToolId = "calculate" | "webSearch" | "fetch" | "getWeather" | "addAReasoningStep" | "artifact";
export type ToolIcon = "calculator" | "globe" | "link" | "cloud" | "brain" | "sparkles";

export interface BuiltinTool {
  id: BuiltinToolId;
  name: string;
  description: string;
  category: string;
  icon: ToolIcon;
  defaultOn: boolean;
}

export const builtinTools: readonly BuiltinTool[] = [
  { id: "calculate", name: "Calcolatrice", description: "Esegue calcoli matematici complessi", category: "utility", icon: "calculator", defaultOn: true },
  { id: "webSearch", name: "Ricerca Web", description: "Cerca informazioni su internet", category: "web", icon: "globe", defaultOn: true },
  { id: "fetch", name: "Recupera URL", description: "Recupera contenuti da URL specifici", category: "web", icon: "link", defaultOn: true },
  { id: "getWeather", name: "Meteo", description: "Ottieni previsioni meteo e condizioni attuali", category: "utility", icon: "cloud", defaultOn: true },
  { id: "addAReasoningStep", name: "Ragionamento", description: "Aggiungi passaggi di ragionamento per problemi complessi", category: "ai", icon: "brain", defaultOn: false },
  { id: "artifact", name: "Artifact", description: "Crea documenti automaticamente usando template intelligenti", category: "productivity", icon: "sparkles", defaultOn: true },
];

export type LocalSwitches = Record<BuiltinToolId, boolean>;

export const defaultSwitches = (): LocalSwitches =>
  Object.fromEntries(builtinTools.map((tool) => [tool.id, tool.defaultOn])) as LocalSwitches;

/** A switch shows the user's saved setting when there is one, else the page's own value. */
export function shownToolState(id: BuiltinToolId, userSettings: ToolSettings | null | undefined, local: LocalSwitches): boolean {
  const saved = userSettings?.[id];
  return typeof saved === "boolean" ? saved : local[id];
}
