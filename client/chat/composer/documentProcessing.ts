// How a pending document's processing records read: its tile state, whether it still blocks
// sending, and the tracked state a record moves it to.
import type { AttachmentStatusEntry } from "../../knowledge/status/taskUpdate";

export type TrackedStatus = "uploading" | "processing" | "graph_processing" | "completed" | "error";

export interface TrackedState {
  readonly status: TrackedStatus;
  readonly message: string;
}

export type TileStatus = TrackedStatus;

/** The record says the pipeline is through, whatever its UI status. */
export function isCompletionMarked(record: AttachmentStatusEntry): boolean {
  const { wsStatus } = record;
  if (wsStatus === "graphrag_completed" || wsStatus === "summary_completed" || wsStatus.startsWith("summary_")) return true;
  return wsStatus === "completed" && record.message.toLowerCase().includes("completed");
}

export interface TileState {
  readonly status: TileStatus;
  readonly message: string | undefined;
  readonly progress: number;
}

/** A pending attachment's tile: its store record first, else its tracked state, else done. */
export function tileStateOf(
  record: AttachmentStatusEntry | undefined,
  tracked: TrackedState | undefined,
  isDocument: boolean,
): TileState {
  const status: TileStatus = record
    ? isCompletionMarked(record)
      ? "completed"
      : record.status === "error"
        ? "error"
        : "processing"
    : (tracked?.status ?? "completed");
  const message = record?.message || tracked?.message || (isDocument ? "Starting processing..." : undefined);
  return { status, message, progress: record?.progress ?? 0 };
}

function numberOf(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

/** A document whose record says it is not ready yet; a document without a record does not block. */
export function isStillProcessing(record: AttachmentStatusEntry | undefined): boolean {
  if (!record) return false;
  const completed = isCompletionMarked(record);
  if (record.status === "uploading") return true;
  if (record.status === "processing" && !completed) return true;
  if (record.status === "completed" || completed) return false;
  const data = record.task_data ?? {};
  const { colpaliStatus, graphragStatus } = data;
  if (colpaliStatus && graphragStatus) return colpaliStatus !== "completed" || graphragStatus !== "completed";
  const below100 = (value: unknown) => (numberOf(value) ?? 0) < 100;
  return below100(data.colpaliProgress) || below100(data.graphragProgress);
}

/** The tracked state a new record moves a document to. */
export function trackedStateOf(record: AttachmentStatusEntry): TrackedState | undefined {
  const message = record.message;
  switch (record.status) {
    case "uploading":
      return { status: "uploading", message: message || "Uploading document..." };
    case "processing": {
      const lower = message.toLowerCase();
      return lower.includes("graph") || lower.includes("knowledge")
        ? { status: "graph_processing", message: message || "Building knowledge graph..." }
        : { status: "processing", message: message || "Analyzing document..." };
    }
    case "completed":
      return { status: "completed", message: "Document ready" };
    case "error":
      return { status: "error", message: message || "Processing failed" };
    default:
      return undefined;
  }
}
