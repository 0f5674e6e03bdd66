import { formatDataStreamPart } from "ai";
import { newId } from "../../ids.ts";

export type FrameLine = ReturnType<typeof formatDataStreamPart>;

/** One step of an answer as written to the wire. */
export type Beat =
  | { kind: "frame"; line: FrameLine }
  | { kind: "raw"; line: string }
  | { kind: "pause"; ms: number }
  | { kind: "drop" };

type ToolInvocation = { state: string; step: number; toolCallId: string; toolName: string; args?: unknown; result?: unknown };
type Part = Record<string, unknown> & { type: string };

/**
 * Builds an answer twice at once: the frames to stream, and the assistant message the
 * appliance stores for `chat.getMessage` once the answer has been sent.
 */
export class Answer {
  readonly beats: Beat[] = [];
  readonly messageId = `msg-${newId()}`;
  private content = "";
  private reasoningText = "";
  private parts: Part[] = [];
  private tools: ToolInvocation[] = [];
  private annotations: unknown[] = [];
  private step = 0;
  private textOpen = false;
  private reasoningOpen = false;

  private frame<T extends Parameters<typeof formatDataStreamPart>[0]>(type: T, value: Parameters<typeof formatDataStreamPart<T>>[1]): this {
    this.beats.push({ kind: "frame", line: formatDataStreamPart(type, value) });
    return this;
  }

  startStep(): this {
    this.parts.push({ type: "step-start" });
    return this.frame("start_step", { messageId: this.messageId });
  }

  text(...pieces: string[]): this {
    for (const piece of pieces) {
      if (!this.textOpen) this.parts.push({ type: "text", text: "" });
      this.textOpen = true;
      const part = this.parts.findLast((p) => p.type === "text") as Part;
      part.text = `${part.text as string}${piece}`;
      this.content += piece;
      this.frame("text", piece);
    }
    return this;
  }

  reasoning(...pieces: string[]): this {
    for (const piece of pieces) {
      if (!this.reasoningOpen) this.parts.push({ type: "reasoning", reasoning: "", details: [{ type: "text", text: "" }] });
      this.reasoningOpen = true;
      const part = this.parts.findLast((p) => p.type === "reasoning") as Part & { details: { text?: string }[] };
      part.reasoning = `${part.reasoning as string}${piece}`;
      const detail = part.details.at(-1) as { type: string; text?: string };
      if (detail.type === "text") detail.text = `${detail.text ?? ""}${piece}`;
      else part.details.push({ type: "text", text: piece } as never);
      this.reasoningText += piece;
      this.frame("reasoning", piece);
    }
    return this;
  }

  signature(signature: string): this {
    return this.frame("reasoning_signature", { signature });
  }

  redacted(data: string): this {
    if (!this.reasoningOpen) this.parts.push({ type: "reasoning", reasoning: "", details: [] });
    this.reasoningOpen = true;
    (this.parts.findLast((p) => p.type === "reasoning") as Part & { details: unknown[] }).details.push({ type: "redacted", data });
    return this.frame("redacted_reasoning", { data });
  }

  /** A tool call whose arguments stream in as the given text pieces before the complete call. */
  streamedTool(toolName: string, args: Record<string, unknown>, pieces?: string[]): string {
    const toolCallId = `call_${newId().slice(-12)}`;
    const text = JSON.stringify(args);
    const chunks = pieces ?? [text.slice(0, Math.ceil(text.length / 2)), text.slice(Math.ceil(text.length / 2))];
    this.frame("tool_call_streaming_start", { toolCallId, toolName });
    for (const argsTextDelta of chunks) this.frame("tool_call_delta", { toolCallId, argsTextDelta });
    return this.call(toolName, args, toolCallId);
  }

  call(toolName: string, args: Record<string, unknown>, toolCallId = `call_${newId().slice(-12)}`): string {
    this.textOpen = false;
    const invocation: ToolInvocation = { state: "call", step: this.step, toolCallId, toolName, args };
    this.tools.push(invocation);
    this.parts.push({ type: "tool-invocation", toolInvocation: invocation });
    this.frame("tool_call", { toolCallId, toolName, args });
    return toolCallId;
  }

  result(toolCallId: string, result: unknown): this {
    const invocation = this.tools.find((t) => t.toolCallId === toolCallId);
    if (invocation) Object.assign(invocation, { state: "result", result });
    return this.frame("tool_result", { toolCallId, result: result as never });
  }

  tool(toolName: string, args: Record<string, unknown>, result: unknown): this {
    return this.result(this.streamedTool(toolName, args), result);
  }

  source(url: string, title: string): this {
    const source = { sourceType: "url" as const, id: newId(), url, title };
    this.parts.push({ type: "source", source });
    return this.frame("source", source);
  }

  file(mimeType: string, data: string): this {
    this.parts.push({ type: "file", mimeType, data });
    return this.frame("file", { mimeType, data });
  }

  annotate(...values: unknown[]): this {
    this.annotations.push(...values);
    return this.frame("message_annotations", values as never);
  }

  data(...values: unknown[]): this {
    return this.frame("data", values as never);
  }

  finishStep(finishReason: "stop" | "tool-calls" = "tool-calls", isContinued = false): this {
    this.step += 1;
    if (!isContinued) this.textOpen = false;
    this.reasoningOpen = false;
    return this.frame("finish_step", { finishReason, usage: { promptTokens: 120, completionTokens: 48 }, isContinued });
  }

  finish(): this {
    return this.frame("finish_message", { finishReason: "stop", usage: { promptTokens: 240, completionTokens: 96 } });
  }

  error(message: string): this {
    return this.frame("error", message);
  }

  malformed(): this {
    this.beats.push({ kind: "raw", line: "0:\"unterminated\n" });
    return this;
  }

  pause(ms: number): this {
    this.beats.push({ kind: "pause", ms });
    return this;
  }

  drop(): this {
    this.beats.push({ kind: "drop" });
    return this;
  }

  /** The message as the appliance stores it after the turn. */
  stored(): Record<string, unknown> & { id: string; role: string; createdAt: Date } {
    return {
      id: this.messageId,
      createdAt: new Date(),
      role: "assistant",
      content: this.content,
      parts: this.parts,
      toolInvocations: this.tools,
      ...(this.reasoningText ? { reasoning: this.reasoningText } : {}),
      ...(this.annotations.length ? { annotations: this.annotations } : {}),
    };
  }
}
