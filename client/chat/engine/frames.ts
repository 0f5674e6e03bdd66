import type { JSONValue } from "./types";

export interface StepUsage {
  readonly promptTokens: number;
  readonly completionTokens: number;
}

/** One line of the answer stream, checked for the shape its code requires. */
export type StreamFrame =
  | { readonly type: "text"; readonly value: string }
  | { readonly type: "reasoning"; readonly value: string }
  | { readonly type: "reasoning_signature"; readonly value: { readonly signature: string } }
  | { readonly type: "redacted_reasoning"; readonly value: { readonly data: string } }
  | { readonly type: "tool_call_streaming_start"; readonly value: ToolCallStart }
  | { readonly type: "tool_call_delta"; readonly value: ToolCallDelta }
  | { readonly type: "tool_call"; readonly value: ToolCallFrame }
  | { readonly type: "tool_result"; readonly value: ToolResultFrame }
  | { readonly type: "source"; readonly value: Readonly<Record<string, unknown>> }
  | { readonly type: "file"; readonly value: { readonly data: string; readonly mimeType: string } }
  | { readonly type: "message_annotations"; readonly value: readonly JSONValue[] }
  | { readonly type: "data"; readonly value: readonly JSONValue[] }
  | { readonly type: "start_step"; readonly value: { readonly messageId: string } }
  | { readonly type: "finish_step"; readonly value: FinishStep }
  | { readonly type: "finish_message"; readonly value: FinishMessage }
  | { readonly type: "error"; readonly value: string };

export interface ToolCallStart {
  readonly toolCallId: string;
  readonly toolName: string;
  readonly [extra: string]: unknown;
}
export interface ToolCallDelta {
  readonly toolCallId: string;
  readonly argsTextDelta: string;
}
export interface ToolCallFrame {
  readonly toolCallId: string;
  readonly toolName: string;
  readonly args: Readonly<Record<string, unknown>>;
  readonly [extra: string]: unknown;
}
export interface ToolResultFrame {
  readonly toolCallId: string;
  readonly result: unknown;
  readonly [extra: string]: unknown;
}
export interface FinishMessage {
  readonly finishReason: string;
  readonly usage?: StepUsage;
}
export interface FinishStep extends FinishMessage {
  readonly isContinued: boolean;
}

/** A malformed answer stream: the request fails at the frame that broke the protocol. */
export class StreamProtocolError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "StreamProtocolError";
  }
}

type Fields = Record<string, unknown>;
const isRecord = (value: unknown): value is Fields =>
  value !== null && typeof value === "object" && !Array.isArray(value);

function expectRecord(name: string, value: unknown, fields: Record<string, "string" | "object" | "any">): Fields {
  const ok =
    isRecord(value) &&
    Object.entries(fields).every(([field, kind]) =>
      kind === "any" ? field in value : kind === "object" ? isRecord(value[field]) : typeof value[field] === kind,
    );
  if (!ok) {
    const list = Object.entries(fields).map(([field, kind]) => (kind === "any" ? field : `${field} (${kind})`));
    throw new StreamProtocolError(`"${name}" frames expect an object with ${list.join(", ")}.`);
  }
  return value as Fields;
}

function expectType<T>(name: string, value: unknown, check: (v: unknown) => v is T, what: string): T {
  if (!check(value)) throw new StreamProtocolError(`"${name}" frames expect ${what}.`);
  return value;
}
const isString = (v: unknown): v is string => typeof v === "string";
const isArray = (v: unknown): v is JSONValue[] => Array.isArray(v);

/** A token count that is not a number counts as not-a-number. */
function readUsage(value: Fields): StepUsage | undefined {
  const usage = value.usage;
  if (!isRecord(usage)) return undefined;
  const count = (n: unknown) => (typeof n === "number" ? n : Number.NaN);
  return { promptTokens: count(usage.promptTokens), completionTokens: count(usage.completionTokens) };
}

function readFinish(name: string, value: unknown): FinishMessage {
  const fields = expectRecord(name, value, { finishReason: "string" });
  const usage = readUsage(fields);
  return usage ? { finishReason: fields.finishReason as string, usage } : { finishReason: fields.finishReason as string };
}

const FRAME_READERS: Record<string, (value: unknown) => StreamFrame> = {
  "0": (v) => ({ type: "text", value: expectType("text", v, isString, "a string") }),
  g: (v) => ({ type: "reasoning", value: expectType("reasoning", v, isString, "a string") }),
  j: (v) => ({
    type: "reasoning_signature",
    value: { signature: expectRecord("reasoning_signature", v, { signature: "string" }).signature as string },
  }),
  i: (v) => ({
    type: "redacted_reasoning",
    value: { data: expectRecord("redacted_reasoning", v, { data: "string" }).data as string },
  }),
  b: (v) => ({
    type: "tool_call_streaming_start",
    value: expectRecord("tool_call_streaming_start", v, { toolCallId: "string", toolName: "string" }) as ToolCallStart,
  }),
  c: (v) => ({
    type: "tool_call_delta",
    value: expectRecord("tool_call_delta", v, { toolCallId: "string", argsTextDelta: "string" }) as unknown as ToolCallDelta,
  }),
  "9": (v) => ({
    type: "tool_call",
    value: expectRecord("tool_call", v, { toolCallId: "string", toolName: "string", args: "object" }) as ToolCallFrame,
  }),
  a: (v) => ({
    type: "tool_result",
    value: expectRecord("tool_result", v, { toolCallId: "string", result: "any" }) as ToolResultFrame,
  }),
  h: (v) => ({ type: "source", value: expectType("source", v, isRecord, "an object") }),
  k: (v) => {
    const fields = expectRecord("file", v, { data: "string", mimeType: "string" });
    return { type: "file", value: { data: fields.data as string, mimeType: fields.mimeType as string } };
  },
  "8": (v) => ({ type: "message_annotations", value: expectType("message_annotations", v, isArray, "an array") }),
  "2": (v) => ({ type: "data", value: expectType("data", v, isArray, "an array") }),
  f: (v) => ({
    type: "start_step",
    value: { messageId: expectRecord("start_step", v, { messageId: "string" }).messageId as string },
  }),
  e: (v) => ({
    type: "finish_step",
    value: { ...readFinish("finish_step", v), isContinued: (v as Fields).isContinued === true },
  }),
  d: (v) => ({ type: "finish_message", value: readFinish("finish_message", v) }),
  "3": (v) => ({ type: "error", value: expectType("error", v, isString, "a string") }),
};

/** Parses one non-empty line of the answer stream: a code, a colon and a JSON value. */
export function parseFrame(line: string): StreamFrame {
  const colon = line.indexOf(":");
  if (colon === -1) throw new StreamProtocolError(`Malformed stream line (no code separator): ${preview(line)}`);
  const code = line.slice(0, colon);
  const reader = Object.hasOwn(FRAME_READERS, code) ? FRAME_READERS[code] : undefined;
  if (!reader) throw new StreamProtocolError(`Unknown stream frame code "${preview(code)}".`);
  let value: unknown;
  try {
    value = JSON.parse(line.slice(colon + 1));
  } catch {
    throw new StreamProtocolError(`Invalid JSON in stream frame "${code}": ${preview(line.slice(colon + 1))}`);
  }
  return reader(value);
}

function preview(text: string): string {
  return text.length > 80 ? `${text.slice(0, 80)}…` : text;
}
