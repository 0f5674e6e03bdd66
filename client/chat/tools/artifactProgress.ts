/**
 * Progress of a generated document as its card follows it: the saved state the appliance
 * keeps, and the status records its "task_update" messages leave in the card's store.
 */
import type { AttachmentStatusEntry } from "../../knowledge/status/taskUpdate";
import { isObject, textOf } from "./jsonValue";

export interface LastToolCall {
  name: string;
  displayName: string;
  args?: unknown;
  status?: string;
  /** When the start was seen; the appliance's saved state carries none. */
  timestamp?: number;
}

export interface ArtifactProgress {
  editorId?: string;
  lastToolCall: LastToolCall | null;
  isCompleted: boolean;
  currentSection: string;
  completedSections: readonly string[];
}

/** The appliance's record of an artifact, as far as the card reads it. */
export interface SavedArtifactState {
  editorId?: string;
  lastToolCallName?: string;
  isCompleted: boolean;
  currentSection: string;
  completedSections: readonly string[];
  taskId?: string;
  status?: string;
}

/** The fields of a createArtifact result the card reads. */
export interface ArtifactResult {
  success: boolean;
  documentTitle?: string;
  taskId?: string;
  invocationId?: string;
  clientId?: string;
  error?: string;
}

export const EMPTY_PROGRESS: ArtifactProgress = { lastToolCall: null, isCompleted: false, currentSection: "", completedSections: [] };

export function readArtifactResult(result: unknown): ArtifactResult {
  if (!isObject(result)) return { success: false };
  return {
    success: result.success === true,
    documentTitle: textOf(result.documentTitle),
    taskId: textOf(result.taskId),
    invocationId: textOf(result.invocationId),
    clientId: textOf(result.clientId),
    error: textOf(result.error),
  };
}

function sectionNames(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) => {
    const name = typeof item === "string" ? item : isObject(item) ? item.name : undefined;
    return typeof name === "string" && name !== "" ? [name] : [];
  });
}

export function readSavedState(answer: unknown): SavedArtifactState | null {
  if (!isObject(answer)) return null;
  return {
    editorId: textOf(answer.editorId),
    lastToolCallName: isObject(answer.lastToolCall) ? textOf(answer.lastToolCall.name) : undefined,
    isCompleted: answer.isCompleted === true,
    currentSection: textOf(answer.currentSection) ?? "",
    completedSections: sectionNames(answer.completedSections),
    taskId: textOf(answer.taskId),
    status: textOf(answer.status),
  };
}

const DISPLAY_NAMES: ReadonlyArray<[(lower: string) => boolean, string]> = [
  [(n) => n.includes("search_articles"), "Ricerca Articoli"],
  [(n) => n.includes("websearch") || n === "web_search", "Ricerca Web"],
  [(n) => n.includes("fetch"), "Recupero Contenuti Web"],
  [(n) => n.includes("calculate"), "Calcolo"],
  [(n) => n.includes("reasoning"), "Ragionamento"],
  [(n) => n.includes("universal_search"), "Ricerca Universale"],
  [(n) => n.includes("document"), "Elaborazione Documento"],
  [(n) => n.includes("analyze"), "Analisi"],
];

export function toolDisplayName(name: string): string {
  const lower = name.toLowerCase();
  const rule = DISPLAY_NAMES.find(([matches]) => matches(lower));
  return rule ? rule[1] : name.charAt(0).toUpperCase() + name.slice(1);
}

export function progressFromSaved(saved: SavedArtifactState | null): ArtifactProgress {
  if (!saved) return EMPTY_PROGRESS;
  const name = saved.lastToolCallName;
  return {
    editorId: saved.editorId,
    lastToolCall: name ? { name, displayName: toolDisplayName(name) } : null,
    isCompleted: saved.isCompleted,
    currentSection: saved.currentSection,
    completedSections: saved.completedSections,
  };
}

/** Where the card finds its record in its store: the invocation id, else the task id. */
export function recordKeyOf(result: ArtifactResult, saved: SavedArtifactState | null): string | undefined {
  return result.invocationId ?? result.taskId ?? result.clientId ?? saved?.taskId;
}

/** The tool the record names: task_data.toolName, else the word after "AI sta usando:". */
export function recordToolName(record: AttachmentStatusEntry): string | undefined {
  const named = textOf(record.task_data.toolName);
  if (named) return named;
  return /AI sta usando:\s*(\w+)/.exec(record.message ?? "")?.[1];
}

const EDITOR_IN_ADDRESS = /editor\/([0-9a-f-]+)/;

function editorIdOf(record: AttachmentStatusEntry): string | undefined {
  const data = record.task_data;
  return (
    textOf(data.editorId) ??
    EDITOR_IN_ADDRESS.exec(textOf(data.editorUrl) ?? "")?.[1] ??
    EDITOR_IN_ADDRESS.exec(record.message ?? "")?.[1]
  );
}

/** One status record applied to the card's progress. */
export function applyStatusRecord(progress: ArtifactProgress, record: AttachmentStatusEntry, now: number): ArtifactProgress {
  const data = record.task_data;
  const ws = record.wsStatus;
  const toolName = recordToolName(record);
  const sectionName = textOf(data.sectionName);
  let next = progress;

  if (ws === "tool_call_start" && toolName && toolName !== next.lastToolCall?.name) {
    next = {
      ...next,
      lastToolCall: { name: toolName, displayName: toolDisplayName(toolName), args: data.args, status: record.status, timestamp: now },
    };
  }
  if ((ws === "tool_call_complete" || ws === "tool_call_end") && next.lastToolCall && data.toolName === next.lastToolCall.name) {
    next = { ...next, lastToolCall: null };
  }
  if (sectionName && (ws === "section_generation_start" || (ws === "generation_progress" && sectionName !== next.currentSection))) {
    next = { ...next, currentSection: sectionName };
  }
  if (ws === "section_complete" && sectionName) {
    next = {
      ...next,
      completedSections: next.completedSections.includes(sectionName) ? next.completedSections : [...next.completedSections, sectionName],
      currentSection: next.currentSection === sectionName ? "" : next.currentSection,
    };
  }
  if (record.status === "completed" || ws === "completed") {
    const editorId = editorIdOf(record);
    if (editorId) {
      const stats = data.stats;
      const generated = isObject(stats) && Array.isArray(stats.sectionsGenerated) ? sectionNames(stats.sectionsGenerated) : undefined;
      next = {
        ...next,
        currentSection: "",
        lastToolCall: null,
        editorId,
        isCompleted: true,
        completedSections: generated ?? next.completedSections,
      };
    }
  }
  return next;
}

/** The one line under the title while the document is still being written. */
export function progressLine(progress: ArtifactProgress, saved: SavedArtifactState | null): string {
  if (progress.currentSection) return `Generando: ${progress.currentSection}`;
  if (progress.lastToolCall) return `${progress.lastToolCall.displayName} in corso...`;
  if (saved?.currentSection) return `Generando: ${saved.currentSection}`;
  if (saved?.status === "completed") return "Documento completato";
  if (saved && saved.completedSections.length > 0) return `${saved.completedSections.length} sezioni completate`;
  return "Generazione documento in corso...";
}

/** "1 sezione completata", "3 sezioni completate"; nothing before the first section is done. */
export function sectionsLine(progress: ArtifactProgress, saved: SavedArtifactState | null): string | undefined {
  const count = progress.completedSections.length || saved?.completedSections.length || 0;
  if (count === 0) return undefined;
  return `${count} ${count === 1 ? "sezione completata" : "sezioni completate"}`;
}
