import { createClientId } from "./clientId";
import { StreamProtocolError, type StreamFrame } from "./frames";
import { PartialJsonReader } from "./partialJsonReader";
import { withDerivedParts } from "./storedMessages";
import type {
  ChatMessage,
  JSONValue,
  LanguageModelUsage,
  MessagePart,
  ReasoningDetail,
  ToolInvocation,
} from "./types";

type ReasoningPart = MessagePart & { type: "reasoning" };
type TextPart = MessagePart & { type: "text" };

interface StreamedCall {
  readonly reader: PartialJsonReader;
  readonly step: number;
  readonly toolName: string;
  readonly index: number;
}

export interface FolderOptions {
  /** The message list's last message when the request was sent. */
  readonly lastMessage?: ChatMessage;
  readonly createId?: () => string;
  readonly now?: () => Date;
}

/** The failure an `error` frame reports. */
export class AnswerStreamError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "AnswerStreamError";
  }
}

/**
 * Folds answer frames into one assistant message. Each `publish()` returns a
 * new immutable snapshot with a fresh `revisionId`; parts and tool
 * invocations that did not change since the previous snapshot are the same
 * objects, so a long answer costs time in proportion to its frames, not to
 * its size times its frames.
 */
export class AnswerFolder {
  finishReason = "unknown";
  usage: LanguageModelUsage = { promptTokens: Number.NaN, completionTokens: Number.NaN, totalTokens: Number.NaN };

  private readonly continues: boolean;
  private readonly base: ChatMessage;
  private readonly createId: () => string;
  private id: string;
  private content: string;
  private reasoning: string | undefined;
  private parts: MessagePart[];
  private invocations: ToolInvocation[] | undefined;
  private annotations: JSONValue[] | undefined;
  private data: JSONValue[] = [];
  // Arrays handed out in a snapshot are copied before their next change.
  private partsShared = true;
  private invocationsShared = true;
  private annotationsShared = true;
  private dataShared = false;

  private step: number;
  private textIndex = -1;
  private reasoningIndex = -1;
  private detailIndex = -1;
  private readonly partIndexById = new Map<string, number>();
  private readonly invocationIndexById = new Map<string, number>();
  private readonly streamedCalls = new Map<string, StreamedCall>();
  private latest: ChatMessage | null = null;

  constructor(options: FolderOptions = {}) {
    const last = options.lastMessage && withDerivedParts(options.lastMessage);
    this.createId = options.createId ?? createClientId;
    this.continues = last?.role === "assistant";
    this.base =
      last && this.continues
        ? last
        : { id: this.createId(), createdAt: (options.now ?? (() => new Date()))(), role: "assistant", content: "", parts: [] };
    this.id = this.base.id;
    this.content = this.base.content;
    this.reasoning = this.base.reasoning;
    this.parts = this.base.parts as MessagePart[];
    this.invocations = this.base.toolInvocations as ToolInvocation[] | undefined;
    this.annotations = this.base.annotations as JSONValue[] | undefined;
    this.step = 0;
    if (this.continues) {
      this.step = 1 + (this.invocations ?? []).reduce((max, invocation) => Math.max(max, invocation.step ?? 0), 0);
    }
    this.invocations?.forEach((invocation, index) => {
      if (!this.invocationIndexById.has(invocation.toolCallId)) this.invocationIndexById.set(invocation.toolCallId, index);
    });
    this.parts.forEach((part, index) => {
      if (part.type === "tool-invocation" && !this.partIndexById.has(part.toolInvocation.toolCallId)) {
        this.partIndexById.set(part.toolInvocation.toolCallId, index);
      }
    });
  }

  /** The side data received in this answer so far. */
  get sideData(): readonly JSONValue[] {
    this.dataShared = true;
    return this.data;
  }

  /** Folds one frame; true when the message or side data changed and should be published. */
  apply(frame: StreamFrame): boolean {
    switch (frame.type) {
      case "text":
        this.appendText(frame.value);
        return true;
      case "reasoning":
        this.appendReasoning(frame.value);
        return true;
      case "reasoning_signature":
        this.signReasoning(frame.value.signature);
        return false;
      case "redacted_reasoning":
        this.addRedactedReasoning(frame.value.data);
        return true;
      case "source":
        this.mutableParts().push({ type: "source", source: frame.value });
        return true;
      case "file":
        this.mutableParts().push({ type: "file", mimeType: frame.value.mimeType, data: frame.value.data });
        return true;
      case "tool_call_streaming_start": {
        const { toolCallId, toolName } = frame.value;
        this.streamedCalls.set(toolCallId, {
          reader: new PartialJsonReader(),
          step: this.step,
          toolName,
          index: this.invocations?.length ?? 0,
        });
        this.addInvocation({ state: "partial-call", step: this.step, toolCallId, toolName, args: undefined });
        return true;
      }
      case "tool_call_delta": {
        const { toolCallId, argsTextDelta } = frame.value;
        const call = this.streamedCalls.get(toolCallId);
        if (!call) throw new StreamProtocolError(`Arguments arrived for the unknown tool call "${toolCallId}".`);
        const args = call.reader.append(argsTextDelta);
        this.replaceInvocation(call.index, {
          state: "partial-call",
          step: call.step,
          toolCallId,
          toolName: call.toolName,
          args,
        });
        return true;
      }
      case "tool_call": {
        const invocation = { state: "call", step: this.step, ...frame.value } as ToolInvocation;
        const call = this.streamedCalls.get(frame.value.toolCallId);
        if (call) this.replaceInvocation(call.index, invocation);
        else this.addInvocation(invocation);
        return true;
      }
      case "tool_result": {
        const index = this.invocationIndexById.get(frame.value.toolCallId);
        if (index === undefined || !this.invocations) {
          throw new StreamProtocolError(`A tool result arrived for the unknown tool call "${frame.value.toolCallId}".`);
        }
        this.replaceInvocation(index, { ...this.invocations[index], state: "result", ...frame.value } as ToolInvocation);
        return true;
      }
      case "message_annotations":
        if (this.annotationsShared || !this.annotations) this.annotations = [...(this.annotations ?? [])];
        this.annotationsShared = false;
        for (const annotation of frame.value) this.annotations.push(annotation);
        return true;
      case "data":
        if (this.dataShared) this.data = this.data.slice();
        this.dataShared = false;
        for (const item of frame.value) this.data.push(item);
        return true;
      case "start_step":
        if (!this.continues) this.id = frame.value.messageId;
        this.mutableParts().push({ type: "step-start" });
        return true;
      case "finish_step":
        this.step += 1;
        if (!frame.value.isContinued) this.textIndex = -1;
        this.reasoningIndex = -1;
        this.detailIndex = -1;
        return false;
      case "finish_message": {
        this.finishReason = frame.value.finishReason;
        const usage = frame.value.usage;
        if (usage) this.usage = { ...usage, totalTokens: usage.promptTokens + usage.completionTokens };
        return false;
      }
      case "error":
        throw new AnswerStreamError(frame.value);
    }
  }

  /** A new snapshot of the message with a fresh `revisionId`. */
  publish(): ChatMessage {
    const message: { -readonly [K in keyof ChatMessage]: ChatMessage[K] } = {
      ...this.base,
      id: this.id,
      content: this.content,
      parts: this.parts,
    };
    if (this.invocations) message.toolInvocations = this.invocations;
    if (this.reasoning !== undefined) message.reasoning = this.reasoning;
    if (this.annotations?.length) message.annotations = this.annotations;
    message.revisionId = this.createId();
    this.partsShared = this.invocationsShared = this.annotationsShared = true;
    this.latest = message;
    return message;
  }

  /** The message as folded so far: the last snapshot, or a new one when frames changed it since. */
  current(): ChatMessage {
    const unchanged =
      this.latest !== null &&
      this.partsShared &&
      this.invocationsShared &&
      this.annotationsShared &&
      this.latest.id === this.id;
    return unchanged && this.latest ? this.latest : this.publish();
  }

  private mutableParts(): MessagePart[] {
    if (this.partsShared) {
      this.parts = this.parts.slice();
      this.partsShared = false;
    }
    return this.parts;
  }

  private mutableInvocations(): ToolInvocation[] {
    if (this.invocationsShared || !this.invocations) {
      this.invocations = this.invocations ? this.invocations.slice() : [];
      this.invocationsShared = false;
    }
    return this.invocations;
  }

  private appendText(value: string): void {
    const parts = this.mutableParts();
    if (this.textIndex < 0) {
      parts.push({ type: "text", text: value });
      this.textIndex = parts.length - 1;
    } else {
      parts[this.textIndex] = { type: "text", text: (parts[this.textIndex] as TextPart).text + value };
    }
    this.content += value;
  }

  private appendReasoning(value: string): void {
    const parts = this.mutableParts();
    this.reasoning = (this.reasoning ?? "") + value;
    if (this.reasoningIndex < 0) {
      parts.push({ type: "reasoning", reasoning: value, details: [{ type: "text", text: value }] });
      this.reasoningIndex = parts.length - 1;
      this.detailIndex = 0;
      return;
    }
    const part = parts[this.reasoningIndex] as ReasoningPart;
    const details = part.details.slice();
    if (this.detailIndex < 0) {
      this.detailIndex = details.push({ type: "text", text: value }) - 1;
    } else {
      const detail = details[this.detailIndex] as ReasoningDetail & { type: "text" };
      details[this.detailIndex] = { ...detail, text: detail.text + value };
    }
    parts[this.reasoningIndex] = { ...part, reasoning: part.reasoning + value, details };
  }

  private signReasoning(signature: string): void {
    if (this.reasoningIndex < 0 || this.detailIndex < 0) return;
    const parts = this.mutableParts();
    const part = parts[this.reasoningIndex] as ReasoningPart;
    const details = part.details.slice();
    details[this.detailIndex] = { ...(details[this.detailIndex] as ReasoningDetail & { type: "text" }), signature };
    parts[this.reasoningIndex] = { ...part, details };
  }

  private addRedactedReasoning(data: string): void {
    const parts = this.mutableParts();
    const detail: ReasoningDetail = { type: "redacted", data };
    if (this.reasoningIndex < 0) {
      parts.push({ type: "reasoning", reasoning: "", details: [detail] });
      this.reasoningIndex = parts.length - 1;
    } else {
      const part = parts[this.reasoningIndex] as ReasoningPart;
      parts[this.reasoningIndex] = { ...part, details: [...part.details, detail] };
    }
    this.detailIndex = -1;
  }

  private addInvocation(invocation: ToolInvocation): void {
    const invocations = this.mutableInvocations();
    if (!this.invocationIndexById.has(invocation.toolCallId)) {
      this.invocationIndexById.set(invocation.toolCallId, invocations.length);
    }
    invocations.push(invocation);
    this.setInvocationPart(invocation);
  }

  private replaceInvocation(index: number, invocation: ToolInvocation): void {
    this.mutableInvocations()[index] = invocation;
    this.setInvocationPart(invocation);
  }

  /** The call's part is replaced where it stands, or added when the call has none yet. */
  private setInvocationPart(toolInvocation: ToolInvocation): void {
    const parts = this.mutableParts();
    const index = this.partIndexById.get(toolInvocation.toolCallId);
    if (index === undefined) {
      this.partIndexById.set(toolInvocation.toolCallId, parts.length);
      parts.push({ type: "tool-invocation", toolInvocation });
    } else {
      parts[index] = { type: "tool-invocation", toolInvocation };
    }
  }
}
