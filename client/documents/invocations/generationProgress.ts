// What the generation screen shows while a document is written, as pure state transitions driven
// by the send button, the socket and the appliance's "task_update" messages.

export type Progress = { status: string; message: string; currentSection?: number; totalSections?: number; sectionName?: string };
/**
 * Where a generation stopped: kept until the next send, so the user sees which section failed.
 * `unconfirmed`: a task started earlier that the appliance gives no sign of running any more.
 */
export type Failure = { error: string; currentSection?: number; totalSections?: number; sectionName?: string; unconfirmed?: true };

export type GenerationState = {
  busy: boolean;
  taskId: string | null;
  progress: Progress | null;
  failure: Failure | null;
  /** The finished document, once the appliance names it. */
  editorId: string | null;
};

export type GenerationEvent =
  | { type: "starting" }
  | { type: "saveFailed" }
  | { type: "triggerFailed" }
  | { type: "started"; taskId: string }
  | { type: "connected" }
  | { type: "connectionError" }
  | { type: "message"; payload: unknown };

export const idleGeneration: GenerationState = { busy: false, taskId: null, progress: null, failure: null, editorId: null };

export const unconfirmedText = "La generazione avviata in precedenza potrebbe essersi conclusa mentre la schermata era chiusa: se il documento non è tra i recenti, riprendi.";

/**
 * The state a screen opens with. The appliance does not send old messages again and its
 * invocation record says nothing of a running task, so a remembered task is not shown as busy:
 * the user may send again at once, and a message of that task, should one still come, takes the
 * screen back to following it. No stored invocation means no task can be running.
 */
export function restoredGeneration(remembered: { taskId?: string; failure?: Failure } | null, invocationStored: boolean): GenerationState {
  if (!invocationStored) return idleGeneration;
  if (remembered?.taskId) return { ...idleGeneration, taskId: remembered.taskId, failure: { error: unconfirmedText, unconfirmed: true } };
  if (remembered?.failure) return { ...idleGeneration, failure: remembered.failure };
  return idleGeneration;
}

function startedGeneration(state: GenerationState, taskId: string): GenerationState {
  return {
    ...state,
    busy: true,
    taskId,
    editorId: null,
    progress: { status: "started", message: "Document generation started. You will receive real-time updates..." },
  };
}

type TaskMessage = {
  task_id?: unknown;
  status?: unknown;
  error?: unknown;
  task_data?: { message?: unknown; currentSection?: unknown; totalSections?: unknown; sectionName?: unknown; editorId?: unknown };
};

function readMessage(payload: unknown): TaskMessage | null {
  if (typeof payload !== "string") return typeof payload === "object" && payload !== null ? (payload as TaskMessage) : null;
  try {
    const parsed: unknown = JSON.parse(payload);
    return typeof parsed === "object" && parsed !== null ? (parsed as TaskMessage) : null;
  } catch (error) {
    console.error("Unreadable generation update:", error);
    return null;
  }
}

const numberOr = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : undefined);
const textOr = (value: unknown) => (typeof value === "string" && value ? value : undefined);

function applyMessage(state: GenerationState, payload: unknown): GenerationState {
  const message = readMessage(payload);
  if (!message || state.taskId === null || message.task_id !== state.taskId) return state;
  const data = message.task_data ?? {};
  const status = typeof message.status === "string" ? message.status : "";
  const section = {
    currentSection: numberOr(data.currentSection),
    totalSections: numberOr(data.totalSections),
    sectionName: textOr(data.sectionName),
  };
  if (status === "failed") {
    return { ...state, busy: false, taskId: null, progress: null, failure: { error: textOr(message.error) ?? "Document generation failed", ...section } };
  }
  const editorId = textOr(data.editorId);
  if (status === "completed" && editorId) return { ...state, busy: false, taskId: null, progress: null, failure: null, editorId };
  // A late message of an earlier section (the socket may repeat or reorder) does not move the bar back.
  const shown = state.progress?.currentSection;
  if (status !== "completed" && shown !== undefined && section.currentSection !== undefined && section.currentSection < shown) return state;
  // A message of the task is the sign that it runs: the screen follows it again.
  return { ...state, busy: true, failure: null, progress: { status, message: textOr(data.message) ?? "Processing...", ...section } };
}

export function generationReducer(state: GenerationState, event: GenerationEvent): GenerationState {
  switch (event.type) {
    case "starting":
      return { ...state, busy: true, failure: null, editorId: null, progress: { status: "starting", message: "Preparing document generation..." } };
    case "saveFailed":
    case "triggerFailed":
      return { ...state, busy: false, taskId: null, progress: null };
    case "started":
      return startedGeneration(state, event.taskId);
    case "connected":
      return state.progress ? { ...state, progress: { ...state.progress, message: "Connected to server, monitoring progress..." } } : state;
    case "connectionError":
      return state.progress ? { ...state, progress: { ...state.progress, message: "Connection failed, retrying..." } } : state;
    case "message":
      return applyMessage(state, event.payload);
  }
}

/** "Section {current} of {total}" and the rounded percentage, when both numbers are known. */
export function sectionShare(progress: Progress): { current: number; total: number; percent: number } | null {
  const { currentSection: current, totalSections: total } = progress;
  if (current === undefined || total === undefined || total <= 0) return null;
  return { current, total, percent: Math.round((current / total) * 100) };
}
