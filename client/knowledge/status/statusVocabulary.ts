/** The appliance's raw processing statuses and what the client makes of them. */

export type UiStatus = "pending" | "uploading" | "processing" | "completed" | "error";

/** Per-phase state written into task_data.colpaliStatus / graphragStatus. */
export type PhaseState = "pending" | "in_progress" | "completed" | "failed";

const PROCESSING_STATUSES = new Set([
  "processing",
  "colpali_processing",
  "graphrag_starting",
  "graphrag_processing",
  "graphrag_progress",
  "docling_processing",
  "summary_started",
  "summary_progress",
]);
const COMPLETED_STATUSES = new Set(["completed", "graphrag_completed", "summary_completed"]);
const ERROR_STATUSES = new Set(["failed", "error", "graphrag_error", "summary_error"]);

/** Statuses that still apply to an entry already completed at 100 %. */
const STATUSES_PAST_COMPLETION = new Set([
  "graphrag_completed",
  "summary_completed",
  "error",
  "failed",
  "graphrag_error",
]);

export function uiStatusOf(rawStatus: string, clientIdKnown: boolean): UiStatus {
  if (rawStatus === "pending" || rawStatus === "graphrag_queued") return "pending";
  if (rawStatus === "uploading") return "uploading";
  if (PROCESSING_STATUSES.has(rawStatus)) return "processing";
  // Image analysis done: for a tracked upload the graph extraction follows.
  if (rawStatus === "colpali_completed") return clientIdKnown ? "processing" : "completed";
  if (COMPLETED_STATUSES.has(rawStatus)) return "completed";
  if (ERROR_STATUSES.has(rawStatus)) return "error";
  return "pending";
}

export function isCompletionStatus(rawStatus: string): boolean {
  return COMPLETED_STATUSES.has(rawStatus);
}

export function appliesPastCompletion(rawStatus: string): boolean {
  return STATUSES_PAST_COMPLETION.has(rawStatus);
}

const DEFAULT_MESSAGES: Readonly<Record<string, string>> = {
  pending: "Waiting to start...",
  uploading: "Uploading document...",
  processing: "Processing document...",
  completed: "Processing completed",
  failed: "Processing failed",
  error: "An error occurred",
  colpali_processing: "Analyzing document content...",
  colpali_completed: "Image analysis completed, starting knowledge graph extraction",
  graphrag_queued: "Knowledge graph analysis queued...",
  graphrag_starting: "Starting knowledge graph analysis...",
  graphrag_processing: "Building knowledge graph...",
  graphrag_progress: "Analyzing entities and relationships...",
  graphrag_completed: "Knowledge graph completed",
  graphrag_error: "Knowledge graph analysis failed",
  docling_processing: "Converting to markdown...",
  summary_started: "Starting collection summary...",
  summary_progress: "Generating collection summary...",
  summary_completed: "Collection summary completed",
  summary_error: "Summary generation failed",
};

export function defaultMessageOf(rawStatus: string): string {
  return Object.hasOwn(DEFAULT_MESSAGES, rawStatus) ? DEFAULT_MESSAGES[rawStatus] : "Processing...";
}

const PHASE_PROGRESS: Readonly<Record<string, number>> = {
  validation: 5,
  optimization: 25,
  embedding: 45,
  colpali: 60,
  saving_results: 70,
  graphrag: 85,
  docling: 95,
  completed: 100,
};

/** Default progress of a phase; undefined for "error" and unknown phases (progress stays as it is). */
export function phaseProgressOf(phase: string): number | undefined {
  return Object.hasOwn(PHASE_PROGRESS, phase) ? PHASE_PROGRESS[phase] : undefined;
}

export function phaseStateOf(status: UiStatus): PhaseState {
  switch (status) {
    case "uploading":
    case "processing":
      return "in_progress";
    case "completed":
      return "completed";
    case "error":
      return "failed";
    default:
      return "pending";
  }
}
