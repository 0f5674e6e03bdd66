// The conversation records the appliance stores and answers: messages as kept by `chat.getMessage`,
// the chat record of `chat.getChat`, and the tool switches saved with either.
/** A value that survives a JSON round trip. */
export type JSONValue = null | string | number | boolean | JSONValue[] | { [key: string]: JSONValue };

export interface Attachment {
  readonly name?: string;
  readonly contentType?: string;
  readonly url: string;
}

export interface ToolInvocationBase {
  readonly step?: number;
  readonly toolCallId: string;
  readonly toolName: string;
}

/** Arguments still streaming in: `args` is the repaired prefix, absent while nothing parses. */
export interface PartialToolCall extends ToolInvocationBase {
  readonly state: "partial-call";
  readonly args?: unknown;
}

export interface ToolCall extends ToolInvocationBase {
  readonly state: "call";
  readonly args: Readonly<Record<string, unknown>>;
}

export interface ToolResult extends ToolInvocationBase {
  readonly state: "result";
  readonly args?: unknown;
  readonly result: unknown;
}

export type ToolInvocation = PartialToolCall | ToolCall | ToolResult;

export type ReasoningDetail =
  | { readonly type: "text"; readonly text: string; readonly signature?: string }
  | { readonly type: "redacted"; readonly data: string };

export type MessagePart =
  | { readonly type: "text"; readonly text: string }
  | { readonly type: "reasoning"; readonly reasoning: string; readonly details: readonly ReasoningDetail[] }
  | { readonly type: "tool-invocation"; readonly toolInvocation: ToolInvocation }
  | { readonly type: "source"; readonly source: Readonly<Record<string, unknown>> }
  | { readonly type: "file"; readonly mimeType: string; readonly data: string }
  | { readonly type: "step-start" }
  | { readonly type: "image"; readonly image: string };

export type ChatRole = "user" | "assistant";

/**
 * One message of a conversation. Messages are immutable snapshots: a streamed
 * update is a new object with a fresh `revisionId`, and parts that did not
 * change keep their identity.
 */
export interface ChatMessage {
  readonly id: string;
  readonly createdAt?: Date;
  readonly role: ChatRole;
  readonly content: string;
  readonly parts: readonly MessagePart[];
  readonly experimental_attachments?: readonly Attachment[];
  readonly toolInvocations?: readonly ToolInvocation[];
  readonly reasoning?: string;
  readonly annotations?: readonly JSONValue[];
  readonly revisionId?: string;
}

/** A message as the appliance stores it: `parts` may be missing. */
export type StoredMessage = Omit<ChatMessage, "parts"> & { readonly parts?: readonly MessagePart[] };

export interface ToolSettings {
  webSearch?: boolean;
  addAReasoningStep?: boolean;
  getWeather?: boolean;
  calculate?: boolean;
  fetch?: boolean;
  plugins?: boolean;
  artifact?: boolean;
}


export interface ChatRecord {
  readonly id: string;
  readonly name?: string | null;
  readonly vectorId?: readonly string[] | null;
  readonly toolSettings?: ToolSettings | null;
  readonly color?: number;
  readonly modelId?: string | null;
  readonly personality?: string | null;
}
