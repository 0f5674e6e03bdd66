/**
 * What a card shows for one file: its display status, its overall state with the active phase,
 * the phase badges and the progress line. Inputs are a display entry and its status store entry.
 */
import type { AttachmentStatusEntry } from "../status/taskUpdate";
import type { PhaseBadge } from "./folderEntries";

export type DisplayStatus = "queued" | "completed" | "processing" | "uploading" | "failed";

/** One card: a server entry or a local upload of this page. */
export interface DisplayEntry {
  id?: string;
  name: string;
  absolutePath?: string;
  /** Relative path of a local upload, else its name. */
  path?: string;
  sizeMB: number;
  isDir: boolean;
  fileCount: number;
  status: DisplayStatus;
  colpaliStatus: string;
  graphragStatus: string;
  colpaliProgress?: number;
  graphragProgress?: number;
  uploadProgress?: number;
  parentSegments?: string[];
  client_id?: string;
  /** Position in the server's answer; -1 for local uploads. */
  serverIndex: number;
  /** When this page first saw the file (local uploads); 0 when unknown. */
  firstSeen: number;
  /** Set for uploads of this page: their upload stage. */
  local?: "uploading" | "completed" | "failed";
  /** Failure text of a local upload. */
  error?: string;
}

const GRAPH_STATUSES: Readonly<Record<string, DisplayStatus>> = {
  graphrag_completed: "completed",
  graphrag_error: "failed",
  graphrag_failed: "failed",
  graphrag_processing: "processing",
  graphrag_progress: "processing",
  graphrag_starting: "processing",
  graphrag_queued: "queued",
  colpali_completed: "completed",
  colpali_processing: "processing",
};

/** Display status of a raw folder-entry status; a raw "processing" reads as queued. */
export function mapApiStatusToFileStatus(raw: string): DisplayStatus {
  if (raw === "") return "queued";
  const lower = raw.toLowerCase();
  if (lower === "completed" || lower === "complete" || lower === "done") return "completed";
  if (lower === "in_progress") return "processing";
  if (lower === "uploading") return "uploading";
  if (lower === "error" || lower === "failed") return "failed";
  if (lower === "pending" || lower === "processing") return "queued";
  if (Object.hasOwn(GRAPH_STATUSES, raw)) return GRAPH_STATUSES[raw];
  console.warn("Unknown file status:", raw);
  return "queued";
}

/** The display status corrected by what the socket said about the file. */
export function getFileStatus(status: DisplayStatus, entry: AttachmentStatusEntry | undefined): DisplayStatus {
  if (!entry) return status;
  if (entry.task_data.colpaliStatus === "completed" || status === "completed") return "completed";
  if (entry.status === "uploading") return "uploading";
  if (entry.wsStatus === "colpali_completed") return "completed";
  return status;
}

/** The entry with its display status corrected by its store entry. */
export function withSocketStatus(entry: DisplayEntry, store: AttachmentStatusEntry | undefined): DisplayEntry {
  const status = getFileStatus(entry.status, store);
  return status === entry.status ? entry : { ...entry, status };
}

export type OverallState = "failed" | "uploading" | "processing" | "completed" | "queued";
export type ActivePhase = "upload" | "colpali" | "graphrag" | undefined;

export interface FileState {
  state: OverallState;
  phase: ActivePhase;
  progress: number;
}

const busy = (value: string | undefined) => value === "in_progress" || value === "processing";

export function determineFileStatus(entry: DisplayEntry, store: AttachmentStatusEntry | undefined): FileState {
  if (store) {
    if (store.status === "error") return { state: "failed", phase: undefined, progress: 0 };
    if (store.status === "uploading") return { state: "uploading", phase: "upload", progress: store.progress };
    if (store.wsStatus === "colpali_completed") return { state: "completed", phase: undefined, progress: 100 };
    if (store.status === "processing") {
      const message = store.message.toLowerCase();
      const graph = store.wsStatus.startsWith("graphrag_") || message.includes("knowledge") || message.includes("graph");
      return { state: "processing", phase: graph ? "graphrag" : "colpali", progress: store.progress };
    }
  }
  const { status, colpaliStatus, graphragStatus } = entry;
  if (status === "failed" || colpaliStatus === "failed" || graphragStatus === "failed") {
    return { state: "failed", phase: undefined, progress: 0 };
  }
  if (busy(graphragStatus)) return { state: "processing", phase: "graphrag", progress: entry.graphragProgress ?? 0 };
  if (busy(colpaliStatus)) return { state: "processing", phase: "colpali", progress: entry.colpaliProgress ?? 0 };
  if (status === "processing") return { state: "processing", phase: "colpali", progress: 0 };
  if (status === "uploading") return { state: "uploading", phase: "upload", progress: entry.uploadProgress ?? 0 };
  if (colpaliStatus === "completed" || status === "completed") return { state: "completed", phase: undefined, progress: 100 };
  return { state: "queued", phase: undefined, progress: 0 };
}

const BADGES = new Set<PhaseBadge>(["none", "pending", "in_progress", "completed", "failed"]);

/** The two round badges of a file card: search phase, then graph phase. */
export function phaseBadges(entry: DisplayEntry): { search: PhaseBadge; graph: PhaseBadge } {
  const derived = (): PhaseBadge => {
    switch (entry.status) {
      case "completed":
        return "completed";
      case "processing":
        return "in_progress";
      case "queued":
        return "pending";
      default:
        return "none";
    }
  };
  const search = BADGES.has(entry.colpaliStatus as PhaseBadge) ? (entry.colpaliStatus as PhaseBadge) : derived();
  const graph = BADGES.has(entry.graphragStatus as PhaseBadge) ? (entry.graphragStatus as PhaseBadge) : "none";
  return { search, graph };
}

/** Short card text for a processing message and its progress. */
export function getFormattedMessage(message: string, progress: number): string {
  if (message === "" || message === "Waiting to start..." || message === "Processing document...") return `Processing • ${progress}%`;
  const page = /[Pp]age\s+(\d+)\s*\/\s*(\d+)/.exec(message) ?? /\(\s*(\d+)\s*\/\s*(\d+)\s*\)/.exec(message);
  if (page) return `Analyzing • Page ${page[1]}/${page[2]}`;
  const graph = /Entities:\s*(\d+),\s*Relationships:\s*(\d+)/.exec(message);
  if (graph) return `Building Graph • ${graph[1]} entities, ${graph[2]} relationships`;
  const lower = message.toLowerCase();
  if (lower.includes("embed")) return `Creating Embeddings • ${progress}%`;
  if (lower.includes("optim")) return `Optimizing for Search • ${progress}%`;
  if (lower.includes("analyz")) return `Analyzing • ${progress}%`;
  if (lower.includes("saving")) return `Saving • ${progress}%`;
  return message;
}

export interface ProgressLine {
  /** 0 to 100 */
  width: number;
  text: string;
  phase: ActivePhase;
}

const UNFINISHED = new Set(["uploading", "processing", "in_progress", "pending", "queued"]);

/** The line along a card's foot, or undefined when the file needs none. */
export function progressLine(entry: DisplayEntry, store: AttachmentStatusEntry | undefined): ProgressLine | undefined {
  if (store?.wsStatus === "colpali_completed") return undefined;
  const settled =
    entry.local !== "uploading" &&
    !UNFINISHED.has(entry.status) &&
    (!store || store.status === "completed") &&
    entry.graphragStatus !== "in_progress" &&
    entry.graphragStatus !== "pending";
  if (settled) return undefined;
  const { state, phase, progress } = determineFileStatus(entry, store);
  const width = Math.min(100, Math.max(0, progress));
  const shown = Math.round(width);
  let text: string;
  if (state === "uploading") text = `Uploading • ${shown}%`;
  else if (state === "queued") text = "Queued for processing";
  else if (store?.message) text = getFormattedMessage(store.message, shown);
  else if (phase === "colpali") text = `Optimizing for Search • ${shown}%`;
  else if (phase === "graphrag") text = `Processing Knowledge Graph • ${shown}%`;
  else text = "Processing";
  return { width, text, phase };
}

/** The capitalised extension shown on a finished file's foot, if it has one. */
export function finishedExtension(entry: DisplayEntry, store: AttachmentStatusEntry | undefined): string | undefined {
  const finished = entry.status === "completed" || store?.wsStatus === "colpali_completed";
  if (!finished || entry.isDir) return undefined;
  const dot = entry.name.lastIndexOf(".");
  return dot > 0 && dot < entry.name.length - 1 ? entry.name.slice(dot + 1).toUpperCase() : undefined;
}
