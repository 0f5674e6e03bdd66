// @vitest-environment node
import { callChatApi, formatDataStreamPart } from "@ai-sdk/ui-utils";
import fc from "fast-check";
import { assertProperty } from "../../core/testing/property";
import { describe, expect, it } from "vitest";
import { AnswerStreamError, parseFrame, foldAnswerStream, StreamProtocolError, type FoldAnswerOptions } from "./stream";
import type { ChatMessage, JSONValue } from "./types";

type Line = Parameters<typeof formatDataStreamPart>;
const line = (...args: Line) => formatDataStreamPart(...args);
const encoder = new TextEncoder();

/** A body that delivers the given chunks, then ends (or fails with `cut`). */
function body(chunks: (string | Uint8Array)[], cut?: Error): ReadableStream<Uint8Array> {
  let i = 0;
  return new ReadableStream({
    pull(controller) {
      if (i < chunks.length) {
        const chunk = chunks[i++];
        controller.enqueue(typeof chunk === "string" ? encoder.encode(chunk) : chunk);
      } else if (cut) controller.error(cut);
      else controller.close();
    },
  });
}

/** Each published snapshot as JSON at the moment it was published. */
const frozenAtPublish = new WeakMap<ChatMessage, string>();
let counter = 0;
const ids = () => `id${++counter}`;

async function fold(chunks: (string | Uint8Array)[], options: Partial<FoldAnswerOptions> = {}, cut?: Error) {
  const updates: ChatMessage[] = [];
  const data: (readonly JSONValue[])[] = [];
  const result = foldAnswerStream(body(chunks, cut), {
    createId: ids,
    ...options,
    onUpdate: (message, side) => {
      frozenAtPublish.set(message, JSON.stringify(message));
      updates.push(message);
      data.push(side);
    },
  });
  return { result, updates, data };
}

const finalOf = async (chunks: string[], options?: Partial<FoldAnswerOptions>) => (await fold(chunks, options)).result;

describe("parseFrame", () => {
  it.each([
    ["0:\"hi\"", { type: "text", value: "hi" }],
    ['9:{"toolCallId":"a","toolName":"t","args":{},"extra":1}', { type: "tool_call", value: { toolCallId: "a", toolName: "t", args: {}, extra: 1 } }],
    ['e:{"finishReason":"stop","isContinued":"yes"}', { type: "finish_step", value: { finishReason: "stop", isContinued: false } }],
    ['d:{"finishReason":"stop","usage":{"promptTokens":3,"completionTokens":"x"}}', { type: "finish_message", value: { finishReason: "stop", usage: { promptTokens: 3, completionTokens: NaN } } }],
    ['a:{"toolCallId":"a","result":null}', { type: "tool_result", value: { toolCallId: "a", result: null } }],
  ])("reads %s", (text, frame) => {
    expect(parseFrame(text)).toEqual(frame);
  });

  it.each([
    ["no colon", "0\"hi\""],
    ["unknown code", 'z:"hi"'],
    ["a code inherited from Object", 'toString:"hi"'],
    ["invalid JSON", '0:"hi'],
    ["text that is not a string", "0:12"],
    ["tool call without args", '9:{"toolCallId":"a","toolName":"t"}'],
    ["tool call with array args", '9:{"toolCallId":"a","toolName":"t","args":[]}'],
    ["tool result without result", 'a:{"toolCallId":"a"}'],
    ["delta with a numeric text", 'c:{"toolCallId":"a","argsTextDelta":1}'],
    ["data that is not an array", '2:{"a":1}'],
    ["start step without id", "f:{}"],
    ["finish without reason", 'd:{"usage":{}}'],
    ["file without media type", 'k:{"data":"x"}'],
  ])("refuses %s", (_, text) => {
    expect(() => parseFrame(text)).toThrow(StreamProtocolError);
  });
});

describe("foldAnswerStream: folding", () => {
  it.each([
    ["joins consecutive text", [line("text", "a"), line("text", "b")], [{ type: "text", text: "ab" }]],
    [
      "splits text at a finished step",
      [line("text", "a"), line("finish_step", { finishReason: "tool-calls", isContinued: false }), line("text", "b")],
      [{ type: "text", text: "a" }, { type: "text", text: "b" }],
    ],
    [
      "keeps text joined across a continued step",
      [line("text", "a"), line("finish_step", { finishReason: "length", isContinued: true }), line("text", "b")],
      [{ type: "text", text: "ab" }],
    ],
    [
      "opens a new reasoning detail after redacted reasoning and signs the current one",
      [line("reasoning", "r1"), line("reasoning_signature", { signature: "s" }), line("redacted_reasoning", { data: "x" }), line("reasoning", "r2")],
      [{ type: "reasoning", reasoning: "r1r2", details: [{ type: "text", text: "r1", signature: "s" }, { type: "redacted", data: "x" }, { type: "text", text: "r2" }] }],
    ],
    [
      "keeps sources and files",
      [line("source", { sourceType: "url", id: "s", url: "http://x" }), line("file", { data: "ZA==", mimeType: "image/png" })],
      [{ type: "source", source: { sourceType: "url", id: "s", url: "http://x" } }, { type: "file", mimeType: "image/png", data: "ZA==" }],
    ],
  ])("%s", async (_, lines, parts) => {
    const message = await finalOf(lines);
    expect(message.parts).toEqual(parts);
  });

  it("replaces a streamed call in place and appends one that was not streamed", async () => {
    const message = await finalOf([
      line("tool_call_streaming_start", { toolCallId: "s", toolName: "calculate" }),
      line("tool_call", { toolCallId: "d", toolName: "getWeather", args: {} }),
      line("text", "x"),
      line("tool_call", { toolCallId: "s", toolName: "calculate", args: { expression: "1+1" } }),
      line("tool_result", { toolCallId: "s", result: 2 }),
    ]);
    expect(message.toolInvocations).toEqual([
      { state: "result", step: 0, toolCallId: "s", toolName: "calculate", args: { expression: "1+1" }, result: 2 },
      { state: "call", step: 0, toolCallId: "d", toolName: "getWeather", args: {} },
    ]);
    expect(message.parts.map((part) => (part.type === "tool-invocation" ? part.toolInvocation.toolCallId : part.type))).toEqual(["s", "d", "text"]);
  });

  it("shows partial arguments after each delta", async () => {
    const { result, updates } = await fold([
      line("tool_call_streaming_start", { toolCallId: "c", toolName: "calculate" }),
      line("tool_call_delta", { toolCallId: "c", argsTextDelta: '{"expression": "12 *' }),
      line("tool_call_delta", { toolCallId: "c", argsTextDelta: ' 3"}' }),
    ]);
    await result;
    expect(updates.map((u) => u.toolInvocations?.[0])).toEqual([
      { state: "partial-call", step: 0, toolCallId: "c", toolName: "calculate", args: undefined },
      { state: "partial-call", step: 0, toolCallId: "c", toolName: "calculate", args: { expression: "12 *" } },
      { state: "partial-call", step: 0, toolCallId: "c", toolName: "calculate", args: { expression: "12 * 3" } },
    ]);
  });

  it("takes the id of the last start_step in a new answer, and counts steps", async () => {
    const message = await finalOf([
      line("start_step", { messageId: "m1" }),
      line("tool_call", { toolCallId: "a", toolName: "t", args: {} }),
      line("finish_step", { finishReason: "tool-calls", isContinued: false }),
      line("start_step", { messageId: "m2" }),
      line("tool_call", { toolCallId: "b", toolName: "t", args: {} }),
    ]);
    expect(message.id).toBe("m2");
    expect(message.parts.filter((p) => p.type === "step-start")).toHaveLength(2);
    expect(message.toolInvocations?.map((t) => t.step)).toEqual([0, 1]);
  });

  it("continues an assistant message without changing it", async () => {
    const last: ChatMessage = {
      id: "kept",
      role: "assistant",
      content: "a",
      parts: [{ type: "tool-invocation", toolInvocation: { state: "call", step: 2, toolCallId: "old", toolName: "t", args: {} } }],
      toolInvocations: [{ state: "call", step: 2, toolCallId: "old", toolName: "t", args: {} }],
      annotations: [1],
    };
    const before = structuredClone(last);
    const message = await finalOf(
      [line("start_step", { messageId: "new" }), line("tool_result", { toolCallId: "old", result: "r" }), line("tool_call", { toolCallId: "n", toolName: "t", args: {} }), line("message_annotations", [2]), line("text", "b")],
      { lastMessage: last },
    );
    expect(last).toEqual(before);
    expect(message).toMatchObject({ id: "kept", content: "ab", annotations: [1, 2] });
    expect(message.toolInvocations).toEqual([
      { state: "result", step: 2, toolCallId: "old", toolName: "t", args: {}, result: "r" },
      { state: "call", step: 3, toolCallId: "n", toolName: "t", args: {} },
    ]);
  });

  it("continues an assistant message that came without parts", async () => {
    const last = { id: "kept", role: "assistant", content: "a" } as unknown as ChatMessage;
    const message = await finalOf([line("text", "b")], { lastMessage: last });
    expect(message.parts).toEqual([{ type: "text", text: "a" }, { type: "text", text: "b" }]);
  });

  it("publishes side data and annotations, but not finish frames", async () => {
    const finishes: unknown[] = [];
    const { result, updates, data } = await fold(
      [line("data", [{ a: 1 }]), line("message_annotations", ["x"]), line("data", [2]), line("finish_step", { finishReason: "stop", isContinued: false }), line("finish_message", { finishReason: "stop", usage: { promptTokens: 2, completionTokens: 3 } })],
      { onFinish: (finish) => finishes.push(finish) },
    );
    await result;
    expect(updates).toHaveLength(3);
    expect(data[2]).toEqual([{ a: 1 }, 2]);
    expect(data[0]).toEqual([{ a: 1 }]);
    expect(updates[2].annotations).toEqual(["x"]);
    expect(finishes).toEqual([expect.objectContaining({ finishReason: "stop", usage: { promptTokens: 2, completionTokens: 3, totalTokens: 5 } })]);
  });

  it("counts a non-numeric token count as not-a-number", async () => {
    let usage: unknown;
    const { result } = await fold([line("finish_message", { finishReason: "stop", usage: { promptTokens: 4, completionTokens: "many" as unknown as number } })], {
      onFinish: (finish) => (usage = finish.usage),
    });
    await result;
    expect(usage).toEqual({ promptTokens: 4, completionTokens: NaN, totalTokens: NaN });
  });
});

describe("foldAnswerStream: snapshots", () => {
  it("publishes new snapshots that share unchanged parts and never change afterwards", async () => {
    const { result, updates } = await fold(
      [
        line("reasoning", "think"),
        line("tool_call", { toolCallId: "a", toolName: "t", args: { x: 1 } }),
        line("text", "a"),
        line("text", "b"),
        line("reasoning_signature", { signature: "late" }),
      ],
      { onFinish: () => undefined },
    );
    const final = await result;
    expect(updates.map((u) => JSON.stringify(u))).toEqual(updates.map((u) => frozenAtPublish.get(u)));
    expect(new Set(updates.map((u) => u.revisionId)).size).toBe(updates.length);
    const [, , third, fourth] = updates;
    expect(fourth.parts[0]).toBe(third.parts[0]);
    expect(fourth.parts[1]).toBe(third.parts[1]);
    expect(fourth.parts[2]).not.toBe(third.parts[2]);
    expect(fourth.parts).not.toBe(third.parts);
    // The signature arrives after the last update; the returned message carries it.
    expect(final).not.toBe(fourth);
    expect(final.parts[0]).toEqual({ type: "reasoning", reasoning: "think", details: [{ type: "text", text: "think", signature: "late" }] });
  });
});

describe("foldAnswerStream: reading bytes", () => {
  const text = "Grüße, 世界 🌍";
  const lines = [line("text", text), line("reasoning", "ok"), line("tool_call", { toolCallId: "a", toolName: "t", args: { q: text } })];
  const bytes = encoder.encode(lines.join(""));

  it("folds the same message however the bytes are chunked, with a last line lacking its line feed", async () => {
    const expected = await finalOf(lines);
    const withoutLastFeed = bytes.subarray(0, bytes.length - 1);
    await assertProperty(
      fc.asyncProperty(fc.uniqueArray(fc.integer({ min: 1, max: withoutLastFeed.length - 1 }), { maxLength: 10 }), async (cuts) => {
        const points = [0, ...cuts.sort((a, b) => a - b), withoutLastFeed.length];
        const chunks = points.slice(1).map((end, i) => withoutLastFeed.slice(points[i], end));
        const { result, updates } = await fold(chunks);
        const message = await result;
        expect({ ...message, revisionId: undefined, id: undefined, createdAt: undefined }).toEqual({ ...expected, revisionId: undefined, id: undefined, createdAt: undefined });
        expect(updates).toHaveLength(3);
      }),
      { numRuns: 100 },
    );
  });

  it("ignores empty lines", async () => {
    expect((await finalOf(["\n\n" + lines[0] + "\n\n"])).content).toBe(text);
  });
});

describe("foldAnswerStream: failures", () => {
  const good = line("text", "kept");
  it.each([
    ["a line without a colon", "oops\n", StreamProtocolError],
    ["an unknown code", 'x:"a"\n', StreamProtocolError],
    ["invalid JSON", "0:{\n", StreamProtocolError],
    ["a value of the wrong shape", "0:[1]\n", StreamProtocolError],
    ["a result for an unknown call", line("tool_result", { toolCallId: "nope", result: 1 }), StreamProtocolError],
    ["arguments for an unknown call", line("tool_call_delta", { toolCallId: "nope", argsTextDelta: "{" }), StreamProtocolError],
    ["an error frame", line("error", "model overloaded"), Error],
  ])("fails at %s and keeps what came before, even in the same chunk", async (_, bad, kind) => {
    const { result, updates } = await fold([good + bad + line("text", "lost")]);
    await expect(result).rejects.toBeInstanceOf(kind);
    expect(updates.map((u) => u.content)).toEqual(["kept"]);
  });

  it("reports an error frame's text as the failure", async () => {
    const { result } = await fold([line("error", "model overloaded")]);
    await expect(result).rejects.toThrow("model overloaded");
  });

  it("folds the complete lines received before the connection is cut mid-frame", async () => {
    const { result, updates } = await fold([good + '0:"par'], {}, new TypeError("network error"));
    await expect(result).rejects.toThrow("network error");
    expect(updates.map((u) => u.content)).toEqual(["kept"]);
  });
});

/** Frame sequences an appliance can send: steps of text, reasoning, tool calls and their results. */
const answerLines = fc
  .array(
    fc.record({
      texts: fc.array(fc.string({ maxLength: 6 }), { maxLength: 3 }),
      reasoning: fc.array(fc.string({ maxLength: 6 }), { maxLength: 2 }),
      redacted: fc.boolean(),
      calls: fc.array(
        fc.record({ args: fc.dictionary(fc.string({ maxLength: 4 }), fc.jsonValue({ maxDepth: 2 }), { maxKeys: 3 }), streamed: fc.boolean(), pieces: fc.integer({ min: 1, max: 4 }), result: fc.option(fc.jsonValue({ maxDepth: 1 })) }),
        { maxLength: 2 },
      ),
      annotations: fc.array(fc.jsonValue({ maxDepth: 1 }), { maxLength: 2 }),
      data: fc.array(fc.integer(), { maxLength: 2 }),
      isContinued: fc.boolean(),
    }),
    { minLength: 1, maxLength: 4 },
  )
  .map((steps) => {
    const out: string[] = [];
    steps.forEach((step, s) => {
      out.push(line("start_step", { messageId: `m${s}` }));
      step.reasoning.forEach((r) => out.push(line("reasoning", r)));
      if (step.redacted) out.push(line("redacted_reasoning", { data: "r" }));
      step.texts.forEach((t) => out.push(line("text", t)));
      step.calls.forEach((call, c) => {
        const toolCallId = `call-${s}-${c}`;
        const args = call.args as Record<string, JSONValue>;
        if (call.streamed) {
          out.push(line("tool_call_streaming_start", { toolCallId, toolName: "calc" }));
          const text = JSON.stringify(args);
          const size = Math.ceil(text.length / call.pieces);
          for (let i = 0; i < text.length; i += size) out.push(line("tool_call_delta", { toolCallId, argsTextDelta: text.slice(i, i + size) }));
        }
        out.push(line("tool_call", { toolCallId, toolName: "calc", args }));
        if (call.result !== null) out.push(line("tool_result", { toolCallId, result: call.result }));
      });
      if (step.annotations.length) out.push(line("message_annotations", step.annotations as JSONValue[]));
      if (step.data.length) out.push(line("data", step.data));
      out.push(line("finish_step", { finishReason: "stop", isContinued: step.isContinued }));
    });
    out.push(line("finish_message", { finishReason: "stop", usage: { promptTokens: 1, completionTokens: 2 } }));
    return out;
  });

async function referenceFold(lines: string[], lastMessage?: ChatMessage) {
  const updates: unknown[] = [];
  let finish: unknown;
  await callChatApi({
    api: "http://127.0.0.1/api/ai/chat",
    body: {},
    streamProtocol: "data",
    credentials: undefined,
    headers: undefined,
    abortController: () => null,
    restoreMessagesOnFailure: () => undefined,
    onResponse: undefined,
    onUpdate: ({ message, data }) => updates.push({ message: comparable(message as ChatMessage), data }),
    onFinish: (_message, { finishReason, usage }) => (finish = { finishReason, usage }),
    onToolCall: undefined,
    generateId: ids,
    fetch: async () => new Response(body([lines.join("")])),
    lastMessage: lastMessage && (structuredClone(lastMessage) as never),
  });
  return { updates, finish };
}

function comparable(message: ChatMessage) {
  return { ...message, revisionId: undefined, createdAt: undefined, id: message.id.startsWith("id") ? "new" : message.id };
}

describe("foldAnswerStream against the reference reader", () => {
  it("publishes the same updates and finish for generated answers", async () => {
    const continued: ChatMessage = {
      id: "prev",
      role: "assistant",
      content: "before",
      parts: [{ type: "text", text: "before" }],
      toolInvocations: [{ state: "call", step: 1, toolCallId: "call-0-0", toolName: "calc", args: {} }],
    };
    await assertProperty(
      fc.asyncProperty(answerLines, fc.boolean(), async (lines, continuing) => {
        const lastMessage = continuing ? continued : undefined;
        const expected = await referenceFold(lines, lastMessage);
        const updates: unknown[] = [];
        let finish: unknown;
        await foldAnswerStream(body([lines.join("")]), {
          lastMessage,
          createId: ids,
          onUpdate: (message, data) => updates.push({ message: comparable(message), data }),
          onFinish: ({ finishReason, usage }) => (finish = { finishReason, usage }),
        });
        expect(updates).toEqual(expected.updates);
        expect(finish).toEqual(expected.finish);
      }),
      { numRuns: 150 },
    );
  });
});

/** Lines an appliance or anything in between could send: well-formed frames on a few ids, frames of the wrong shape, noise. */
const anyLine = (() => {
  const id = fc.constantFrom("a", "b", "__proto__", "constructor", "");
  const codes = [..."0123456789abcdefghijk", "toString", "__proto__", ""];
  const value = fc.oneof(
    fc.jsonValue({ maxDepth: 2 }),
    fc.record({ toolCallId: id, toolName: fc.string({ maxLength: 3 }), args: fc.oneof(fc.dictionary(fc.string({ maxLength: 3 }), fc.jsonValue({ maxDepth: 1 })), fc.jsonValue({ maxDepth: 1 })) }, { requiredKeys: [] }),
    fc.record({ toolCallId: id, argsTextDelta: fc.string({ unit: fc.constantFrom(..."{}[]:,\"\\ 1tn".split("")), maxLength: 6 }), result: fc.jsonValue({ maxDepth: 1 }) }, { requiredKeys: [] }),
    fc.record({ messageId: id, finishReason: fc.string({ maxLength: 3 }), isContinued: fc.jsonValue({ maxDepth: 0 }), signature: fc.string({ maxLength: 2 }), data: fc.string({ maxLength: 2 }), mimeType: fc.string({ maxLength: 2 }), usage: fc.jsonValue({ maxDepth: 1 }) }, { requiredKeys: [] }),
  );
  return fc.oneof(
    { arbitrary: fc.tuple(fc.constantFrom(...codes), value).map(([code, v]) => `${code}:${JSON.stringify(v)}`), weight: 6 },
    { arbitrary: fc.tuple(fc.constantFrom(...codes), fc.string({ unit: "binary", maxLength: 12 })).map(([code, rest]) => `${code}:${rest}`), weight: 1 },
    { arbitrary: fc.string({ unit: "binary", maxLength: 12 }), weight: 1 },
  );
})();

/** The lines as bytes, with stray bytes (broken UTF-8 among them) and cut into chunks anywhere. */
const anyBody = fc
  .tuple(fc.array(anyLine, { maxLength: 14 }), fc.array(fc.tuple(fc.nat(), fc.uint8Array({ minLength: 1, maxLength: 3 })), { maxLength: 2 }))
  .map(([lines, strays]) => {
    let bytes = encoder.encode(lines.join("\n"));
    for (const [at, stray] of strays) {
      const cut = at % (bytes.length + 1);
      bytes = Uint8Array.from([...bytes.subarray(0, cut), ...stray, ...bytes.subarray(cut)]);
    }
    return bytes;
  })
  .chain((bytes) =>
    fc.uniqueArray(fc.integer({ min: 1, max: Math.max(1, bytes.length - 1) }), { maxLength: 8 }).map((cuts) => {
      const points = [0, ...cuts.filter((c) => c < bytes.length).sort((a, b) => a - b), bytes.length];
      return { bytes, chunks: points.slice(1).map((end, i) => bytes.slice(points[i], end)) };
    }),
  );

async function outcome(chunks: Uint8Array[]) {
  const { result, updates } = await fold(chunks, { onFinish: () => undefined });
  const settled = await result.then(
    (message) => ({ message: comparable(message) }),
    (error: unknown) => ({ error }),
  );
  return { settled, updates };
}

describe("the answer stream on arbitrary input", () => {
  it("reads any line as a frame or refuses it with a protocol error", () => {
    assertProperty(
      fc.property(fc.oneof(anyLine, fc.string({ unit: "binary" })), (text) => {
        try {
          parseFrame(text);
        } catch (error) {
          expect(error).toBeInstanceOf(StreamProtocolError);
        }
      }),
      { numRuns: 2000 },
    );
  });

  it("settles with a message or a stream error, never changes a published snapshot, and ignores chunking", async () => {
    await assertProperty(
      fc.asyncProperty(anyBody, async ({ bytes, chunks }) => {
        const whole = await outcome([bytes]);
        const cut = await outcome(chunks);
        for (const run of [whole, cut]) {
          if ("error" in run.settled) expect([StreamProtocolError, AnswerStreamError]).toContain((run.settled.error as Error).constructor);
          expect(run.updates.map((u) => JSON.stringify(u))).toEqual(run.updates.map((u) => frozenAtPublish.get(u)));
        }
        expect(cut.updates.map(comparable)).toEqual(whole.updates.map(comparable));
        if ("error" in whole.settled) expect((cut.settled as { error: Error }).error.message).toBe((whole.settled.error as Error).message);
        else expect(cut.settled).toEqual(whole.settled);
      }),
      { numRuns: 300 },
    );
  });
});
