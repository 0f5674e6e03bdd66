/**
 * Reading of one "task_update" payload. The appliance sends an object or its JSON
 * text; anything unusable comes back as undefined instead of throwing.
 */

export type TaskData = Record<string, unknown>;

export interface TaskUpdateMessage {
  status: string;
  taskId?: string;
  clientId?: string;
  fileId?: string;
  invocationId?: string;
  taskData: TaskData;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** An identifier: non-empty text, or a finite number written as text. */
export function idField(value: unknown): string | undefined {
  if (typeof value === "string") return value === "" ? undefined : value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return undefined;
}

/** Non-empty text; anything else counts as absent. */
export function textField(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

/** A finite number, also from numeric text ("45"). */
export function numberField(value: unknown): number | undefined {
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value === "string" && value.trim() !== "") {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : undefined;
  }
  return undefined;
}

/** The message object of a payload sent as an object or as its JSON text; undefined when it is neither. */
export function taskUpdateRecord(payload: unknown): Record<string, unknown> | undefined {
  let raw = payload;
  if (typeof payload === "string") {
    try {
      raw = JSON.parse(payload);
    } catch {
      return undefined;
    }
  }
  return isRecord(raw) ? raw : undefined;
}

export function readTaskUpdate(payload: unknown): TaskUpdateMessage | undefined {
  const raw = taskUpdateRecord(payload);
  if (!raw) return undefined;
  const status = textField(raw.status);
  const taskData = raw.task_data;
  if (status === undefined || !isRecord(taskData)) return undefined;

  const message: TaskUpdateMessage = {
    status,
    taskId: idField(raw.task_id),
    clientId: idField(raw.client_id) ?? idField(taskData.client_id),
    fileId: idField(taskData.file_id),
    invocationId: idField(taskData.invocation_id),
    taskData,
  };
  const { taskId, clientId, fileId, invocationId } = message;
  if (taskId === undefined && clientId === undefined && fileId === undefined && invocationId === undefined) {
    return undefined;
  }
  return message;
}
