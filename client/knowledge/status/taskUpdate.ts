/**
 * Pure state behind useDocumentAttachmentStatus: folds "task_update" messages
 * into one attachment status entry per key.
 */
import {
  appliesPastCompletion,
  defaultMessageOf,
  isCompletionStatus,
  phaseProgressOf,
  phaseStateOf,
  uiStatusOf,
  type PhaseState,
  type UiStatus,
} from "./statusVocabulary";
import { numberField, readTaskUpdate, textField, type TaskData } from "./taskUpdateMessage";

export type { UiStatus, PhaseState } from "./statusVocabulary";
export type { TaskData } from "./taskUpdateMessage";

export interface AttachmentStatusEntry {
  status: UiStatus;
  /** 0 to 100 */
  progress: number;
  message: string;
  error?: string;
  /** The raw status of the last message applied ("graphrag_completed" is kept as "completed"). */
  wsStatus: string;
  task_data: TaskData;
  /** Local clock (ms) when the message arrived. */
  timestamp: number;
}

export type AttachmentStatuses = Readonly<Record<string, AttachmentStatusEntry>>;

export interface TaskUpdateState {
  readonly entries: AttachmentStatuses;
  /** Task id → client id, learned from messages that carry both. */
  readonly clientIdsByTask: Readonly<Record<string, string>>;
}

const FINISHED_MESSAGE = "Document processing completed successfully";
const GRAPH_RAISED_PROGRESS = 80;
const SEARCH_STATUSES = new Set(["processing", "colpali_processing", "uploading"]);
const SEARCH_PHRASES = ["analyzing content", "optimizing", "creating embeddings", "processing page"];

export function emptyTaskUpdateState(): TaskUpdateState {
  return { entries: {}, clientIdsByTask: {} };
}

/** Own-property lookup: keys come from the network and may be "__proto__" or "constructor". */
function own<T>(record: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}

export function entryOf(state: TaskUpdateState, key: string): AttachmentStatusEntry | undefined {
  return own(state.entries, key);
}

export function setEntry(state: TaskUpdateState, key: string, entry: AttachmentStatusEntry): TaskUpdateState {
  return { ...state, entries: { ...state.entries, [key]: entry } };
}

export function removeEntry(state: TaskUpdateState, key: string): TaskUpdateState {
  if (!Object.hasOwn(state.entries, key)) return state;
  const entries = { ...state.entries };
  delete entries[key];
  return { ...state, entries };
}

/** Drops every entry; the task id pairings stay, so later messages still find their key. */
export function clearEntries(state: TaskUpdateState): TaskUpdateState {
  return Object.keys(state.entries).length === 0 ? state : { ...state, entries: {} };
}

function clampProgress(value: number): number {
  return Math.min(100, Math.max(0, value));
}

function errorText(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (typeof value === "object" && value !== null && typeof (value as { message?: unknown }).message === "string") {
    return (value as { message: string }).message;
  }
  return undefined;
}

function pageField(value: unknown): string | undefined {
  const number = numberField(value);
  return number !== undefined ? String(number) : textField(value);
}

function isGraphRelated(rawStatus: string, lowerMessage: string): boolean {
  return (
    rawStatus.startsWith("graphrag_") ||
    (lowerMessage.includes("knowledge") && lowerMessage.includes("graph")) ||
    (lowerMessage.includes("entities") && lowerMessage.includes("relationships"))
  );
}

function isSearchRelated(rawStatus: string, lowerMessage: string): boolean {
  return SEARCH_STATUSES.has(rawStatus) || SEARCH_PHRASES.some((phrase) => lowerMessage.includes(phrase));
}

function progressOf(rawStatus: string, taskData: TaskData, graphRelated: boolean): number {
  let progress = clampProgress(numberField(taskData.progress) ?? 0);
  const phase = textField(taskData.phase);
  if (phase !== undefined && progress === 0) progress = phaseProgressOf(phase) ?? progress;
  if (graphRelated && progress < GRAPH_RAISED_PROGRESS && rawStatus !== "graphrag_completed") {
    progress = GRAPH_RAISED_PROGRESS;
  }
  return isCompletionStatus(rawStatus) ? 100 : progress;
}

function shownMessageOf(rawStatus: string, givenMessage: string, taskData: TaskData): string {
  const finished =
    rawStatus === "graphrag_completed" ||
    rawStatus === "summary_completed" ||
    (rawStatus === "completed" && givenMessage.toLowerCase().includes("graph"));
  const message = finished ? FINISHED_MESSAGE : givenMessage;
  const currentPage = pageField(taskData.current_page);
  const totalPages = pageField(taskData.total_pages);
  return currentPage !== undefined && totalPages !== undefined ? `${message} (Page ${currentPage}/${totalPages})` : message;
}

/** task_data with the search (colpali) or graph phase set from this message. */
function withPhaseFields(
  taskData: TaskData,
  relatedTo: "search" | "graph" | undefined,
  state: PhaseState,
  progress: number,
): TaskData {
  const rewritten: TaskData = {
    ...taskData,
    colpaliProgress: numberField(taskData.colpaliProgress) ?? 0,
    graphragProgress: numberField(taskData.graphragProgress) ?? 0,
  };
  if (relatedTo === "search") Object.assign(rewritten, { colpaliStatus: state, colpaliProgress: progress });
  if (relatedTo === "graph") Object.assign(rewritten, { graphragStatus: state, graphragProgress: progress });
  return rewritten;
}

/** What one "task_update" changes: a task id newly paired with its client id, and the entries it writes. */
export interface TaskUpdateChange {
  pairing?: { taskId: string; clientId: string };
  writes: Readonly<Record<string, AttachmentStatusEntry>>;
}

/**
 * Reads what one "task_update" payload (object or JSON text) changes in `state`, without changing
 * it; undefined for unusable payloads. This never throws.
 */
export function taskUpdateChange(state: TaskUpdateState, payload: unknown, now: number = Date.now()): TaskUpdateChange | undefined {
  const update = readTaskUpdate(payload);
  if (update === undefined) return undefined;
  const { status: rawStatus, taskId, fileId, invocationId, taskData } = update;

  const pairing =
    taskId !== undefined && update.clientId !== undefined && own(state.clientIdsByTask, taskId) !== update.clientId
      ? { taskId, clientId: update.clientId }
      : undefined;

  const clientId = update.clientId ?? (taskId !== undefined ? own(state.clientIdsByTask, taskId) : undefined);
  // A message that names only an invocation is kept under that invocation.
  const key = clientId ?? fileId ?? taskId ?? invocationId;
  if (key === undefined) return { pairing, writes: {} };

  const current = entryOf(state, key);
  if (current?.status === "completed" && current.progress === 100 && !appliesPastCompletion(rawStatus)) {
    return { pairing, writes: {} };
  }

  const status = uiStatusOf(rawStatus, clientId !== undefined);
  const givenMessage = textField(taskData.message) ?? defaultMessageOf(rawStatus);
  const lowerMessage = givenMessage.toLowerCase();
  const relatedTo = isGraphRelated(rawStatus, lowerMessage)
    ? "graph"
    : isSearchRelated(rawStatus, lowerMessage)
      ? "search"
      : undefined;
  const progress = progressOf(rawStatus, taskData, relatedTo === "graph");

  const entry: AttachmentStatusEntry = {
    status,
    progress,
    message: shownMessageOf(rawStatus, givenMessage, taskData),
    error: errorText(taskData.error),
    wsStatus: rawStatus === "graphrag_completed" ? "completed" : rawStatus,
    task_data: withPhaseFields(taskData, relatedTo, phaseStateOf(status), progress),
    timestamp: now,
  };
  const alsoUnderInvocation = invocationId !== undefined && invocationId !== key ? { [invocationId]: entry } : {};
  return { pairing, writes: { [key]: entry, ...alsoUnderInvocation } };
}

/**
 * Applies one "task_update" payload (object or JSON text). Unusable payloads leave
 * the state as it is; this never throws.
 */
export function applyTaskUpdate(state: TaskUpdateState, payload: unknown, now: number = Date.now()): TaskUpdateState {
  const change = taskUpdateChange(state, payload, now);
  if (change === undefined) return state;
  const { pairing, writes } = change;
  const clientIdsByTask = pairing ? { ...state.clientIdsByTask, [pairing.taskId]: pairing.clientId } : state.clientIdsByTask;
  const entries = Object.keys(writes).length > 0 ? { ...state.entries, ...writes } : state.entries;
  return clientIdsByTask === state.clientIdsByTask && entries === state.entries ? state : { entries, clientIdsByTask };
}
