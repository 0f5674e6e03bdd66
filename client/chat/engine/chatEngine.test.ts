// @vitest-environment node
import { formatDataStreamPart as line } from "@ai-sdk/ui-utils";
import { describe, expect, it, vi } from "vitest";
import type { ChatRequest, TurnExtras } from "./chatEngine";
import { ChatStore } from "./chatStore";
import type { ChatMessage } from "./types";

const API = "http://127.0.0.1:8787/api/ai/chat";
const extras: TurnExtras = {
  user: "u1",
  boxAddress: "http://127.0.0.1:8787",
  enabledTools: { web: true, reasoning: false, weather: false, calcolo: true, fetch: false, plugins: false, artifact: false },
  vector: ["chat-ctx", "turn-ctx"],
  chatVectors: ["chat-ctx"],
  headers: { "jwt-token": "token" },
};

/** A response body the test feeds frame by frame. */
function liveBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const stream = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  return {
    stream,
    push: (text: string) => controller.enqueue(new TextEncoder().encode(text)),
    close: () => controller.close(),
    fail: (error: Error) => controller.error(error),
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function setup(
  respond: (init: RequestInit) => Response | Promise<Response>,
  loaded: ChatMessage[] = [],
  readStored?: (chatId: string) => Promise<readonly ChatMessage[]>,
) {
  const request = vi.fn<ChatRequest>(async (_url, init) => respond(init));
  const onAnswerEnd = vi.fn();
  const onTurnFailed = vi.fn();
  const activeGeneration = { register: vi.fn(), clear: vi.fn() };
  let n = 0;
  const store = new ChatStore({ request, readStored, onAnswerEnd, onTurnFailed, activeGeneration, createId: () => `id-${++n}`, now: () => new Date(0) });
  const engine = store.attach(API, "chat-1", loaded);
  const statuses: string[] = [];
  engine.subscribe(() => {
    const { status } = engine.getState();
    if (statuses[statuses.length - 1] !== status) statuses.push(status);
  });
  return { store, engine, request, onAnswerEnd, onTurnFailed, activeGeneration, statuses };
}

describe("ChatEngine: a turn", () => {
  it("posts the conversation with the seven keys in order and folds the answer", async () => {
    const body = liveBody();
    const earlier: ChatMessage = { id: "a0", role: "assistant", content: "hello", parts: [{ type: "text", text: "hello" }] };
    const { engine, request, onAnswerEnd, activeGeneration, statuses } = setup(() => new Response(body.stream), [earlier]);

    expect(engine.send("2+2?", [{ name: "a.png", contentType: "image/png", url: "/files/a.png" }], extras)).toBe(true);
    expect(engine.getState().messages.at(-1)).toMatchObject({ role: "user", content: "2+2?" });
    const [url, init] = request.mock.calls[0];
    expect(url).toBe(API);
    expect(init.method).toBe("POST");
    expect(init.headers).toEqual({ "Content-Type": "application/json", "jwt-token": "token" });
    const sent = JSON.parse(init.body as string);
    expect(Object.keys(sent)).toEqual(["id", "messages", "user", "boxAddress", "enabledTools", "vector", "chatVectors"]);
    expect(sent.messages[1]).toEqual({
      id: "id-1",
      createdAt: "1970-01-01T00:00:00.000Z",
      role: "user",
      content: "2+2?",
      experimental_attachments: [{ name: "a.png", contentType: "image/png", url: "/files/a.png" }],
      parts: [{ type: "text", text: "2+2?" }],
    });
    expect(activeGeneration.register).toHaveBeenCalledWith("chat-1");

    body.push(line("start_step", { messageId: "srv-1" }) + line("text", "4"));
    await settle();
    expect(engine.getState().messages.map((m) => m.id)).toEqual(["a0", "id-1", "srv-1"]);
    body.push(line("data", [{ progress: 1 }]));
    await settle();
    const data = engine.getState().data;
    body.push(line("text", "!") + line("finish_message", { finishReason: "stop" }));
    body.close();
    await settle();
    expect(engine.getState().data).toBe(data);

    expect(statuses).toEqual(["submitted", "streaming", "ready"]);
    expect(engine.getState().messages[2]).toMatchObject({ role: "assistant", content: "4!" });
    expect(engine.getState().data).toEqual([{ progress: 1 }]);
    expect(onAnswerEnd).toHaveBeenCalledWith("chat-1");
    expect(activeGeneration.clear).toHaveBeenCalledWith("chat-1");
  });

  it("leaves out the user id when nobody is signed in", async () => {
    const { engine, request } = setup(() => new Response(""));
    engine.send("hi", [], { ...extras, user: undefined });
    expect(Object.keys(JSON.parse(request.mock.calls[0][1].body as string))).not.toContain("user");
  });

  it("sends nothing for empty text, even with attachments", () => {
    const { engine, request } = setup(() => new Response(""));
    expect(engine.send("", [{ name: "a", contentType: "text/plain", url: "/a" }], extras)).toBe(false);
    expect(request).not.toHaveBeenCalled();
    expect(engine.getState().messages).toEqual([]);
  });

  it("refuses a second send while an answer runs, so two streams never share the list", async () => {
    const body = liveBody();
    const { engine, request } = setup(() => new Response(body.stream));
    engine.send("one", [], extras);
    expect(engine.send("two", [], extras)).toBe(false);
    body.push(line("text", "answer"));
    await settle();
    expect(engine.send("three", [], extras)).toBe(false);
    body.close();
    await settle();
    expect(request).toHaveBeenCalledTimes(1);
    expect(engine.getState().messages.map((m) => m.content)).toEqual(["one", "answer"]);
    expect(engine.send("four", [], extras)).toBe(true);
  });
});

describe("ChatEngine: stop", () => {
  it("returns to ready while submitted, keeps the user message and ignores what arrives later", async () => {
    const body = liveBody();
    let signal: AbortSignal | undefined;
    const { engine, statuses, activeGeneration, onAnswerEnd } = setup((init) => {
      signal = init.signal ?? undefined;
      return new Response(body.stream);
    });
    engine.send("hi", [], extras);
    engine.stop();
    expect(signal?.aborted).toBe(true);
    expect(engine.getState()).toMatchObject({ status: "ready", error: undefined });
    expect(engine.getState().messages.map((m) => m.content)).toEqual(["hi"]);
    expect(activeGeneration.clear).toHaveBeenCalledOnce();
    body.push(line("text", "late"));
    await settle();
    expect(statuses).toEqual(["submitted", "ready"]);
    expect(engine.getState().messages).toHaveLength(1);
    expect(onAnswerEnd).not.toHaveBeenCalled();
  });

  it("keeps the partial answer when stopped while streaming", async () => {
    const body = liveBody();
    const { engine } = setup(() => new Response(body.stream));
    engine.send("hi", [], extras);
    body.push(line("text", "par"));
    await settle();
    engine.stop();
    await settle();
    expect(engine.getState().status).toBe("ready");
    expect(engine.getState().messages.map((m) => m.content)).toEqual(["hi", "par"]);
  });
});

describe("ChatEngine: failures", () => {
  it.each([
    ["a non-2xx answer, with its body as the message", () => new Response("Chat not allowed", { status: 403 }), "Chat not allowed", "refused", false],
    ["a 2xx answer without a body", () => new Response(null, { status: 200 }), "The response body is empty.", "refused", false],
    ["a network failure", () => Promise.reject(new TypeError("Failed to fetch")), "Failed to fetch", "unreachable", false],
    ["an error frame after some text", () => new Response(line("text", "part") + line("error", "model overloaded")), "model overloaded", "answer", true],
    ["a malformed frame after some text", () => new Response(line("text", "part") + "nonsense\n"), "Malformed stream line", "answer", true],
  ])("goes to error on %s, keeping the user message and what arrived", async (_, respond, message, stage, answered) => {
    const { engine, activeGeneration, onAnswerEnd, onTurnFailed } = setup(respond);
    const image = { name: "a.png", contentType: "image/png", url: "/files/a.png" };
    engine.send("hi", [image], extras);
    await settle();
    await settle();
    const state = engine.getState();
    expect(state.status).toBe("error");
    expect(state.error?.message).toContain(message);
    expect(state.messages[0].content).toBe("hi");
    if (answered) expect(state.messages[1].content).toBe("part");
    const { user, boxAddress, enabledTools, vector, chatVectors } = extras;
    const failedTurn = { text: "hi", attachments: [image], extras: { user, boxAddress, enabledTools, vector, chatVectors }, stage, answered };
    expect(state.failedTurn).toEqual(failedTurn);
    expect(onTurnFailed).toHaveBeenCalledExactlyOnceWith("chat-1", failedTurn);
    expect(activeGeneration.clear).toHaveBeenCalledOnce();
    expect(onAnswerEnd).not.toHaveBeenCalled();
  });

  it("sends a failed turn again only on retry, in place of the failed one and its partial answer", async () => {
    let fail = true;
    const earlier: ChatMessage = { id: "a0", role: "assistant", content: "hello", parts: [{ type: "text", text: "hello" }] };
    const { engine, request } = setup(
      () => (fail ? new Response(line("text", "part") + line("error", "overloaded")) : new Response(line("text", "ok"))),
      [earlier],
    );
    const image = { name: "a.png", contentType: "image/png", url: "/files/a.png" };
    engine.send("hi", [image], extras);
    await settle();
    await settle();
    expect(engine.getState().messages.map((m) => m.content)).toEqual(["hello", "hi", "part"]);
    expect(request).toHaveBeenCalledOnce();

    fail = false;
    expect(engine.retry({ "jwt-token": "fresh" })).toBe(true);
    expect(engine.getState()).toMatchObject({ status: "submitted", error: undefined, failedTurn: undefined });
    const [, init] = request.mock.calls[1];
    expect(init.headers).toEqual({ "Content-Type": "application/json", "jwt-token": "fresh" });
    const body = JSON.parse(init.body as string);
    expect(body.messages.map((m: ChatMessage) => m.content)).toEqual(["hello", "hi"]);
    expect(body.messages[1].experimental_attachments).toEqual([image]);
    expect(body).toMatchObject({ enabledTools: extras.enabledTools, vector: extras.vector, chatVectors: extras.chatVectors });
    await settle();
    await settle();
    expect(engine.getState().messages.map((m) => m.content)).toEqual(["hello", "hi", "ok"]);
    expect(engine.retry()).toBe(false);
  });

  describe("a turn that got no answer at all is looked for in the stored conversation", () => {
    const text = (content: string, role: "user" | "assistant"): ChatMessage => ({ id: `s-${content}`, role, content, parts: [{ type: "text", text: content }] });
    const taken = [text("hi", "user"), text("ciao", "assistant")];

    it("found there with its answer: shown as answered, nothing to try again", async () => {
      const readStored = vi.fn(async () => taken);
      const { engine, onTurnFailed, onAnswerEnd, request } = setup(() => Promise.reject(new TypeError("Failed to fetch")), [], readStored);
      engine.send("hi", [], extras);
      await vi.waitFor(() => expect(engine.getState().status).toBe("ready"));
      expect(engine.getState()).toMatchObject({ messages: taken, error: undefined, failedTurn: undefined });
      expect(readStored).toHaveBeenCalledExactlyOnceWith("chat-1");
      expect(onAnswerEnd).toHaveBeenCalledOnce();
      expect(onTurnFailed).not.toHaveBeenCalled();
      expect(request).toHaveBeenCalledOnce();
    });

    it.each([
      ["not there", async () => []],
      ["there without an answer", async () => [text("hi", "user")]],
      ["unreadable", () => Promise.reject(new TypeError("Failed to fetch"))],
    ])("%s: the turn failed", async (_, readStored: () => Promise<ChatMessage[]>) => {
      const { engine, onTurnFailed } = setup(() => Promise.reject(new TypeError("Failed to fetch")), [], readStored);
      engine.send("hi", [], extras);
      await vi.waitFor(() => expect(engine.getState().status).toBe("error"));
      expect(onTurnFailed).toHaveBeenCalledOnce();
    });

    it("not looked for when the appliance answered with a refusal", async () => {
      const readStored = vi.fn(async () => taken);
      const { engine } = setup(() => new Response("down", { status: 500 }), [], readStored);
      engine.send("hi", [], extras);
      await vi.waitFor(() => expect(engine.getState().status).toBe("error"));
      expect(readStored).not.toHaveBeenCalled();
    });
  });

  it("clears the error on the next send", async () => {
    let fail = true;
    const { engine } = setup(() => (fail ? new Response("down", { status: 500 }) : new Response(line("text", "ok"))));
    engine.send("a", [], extras);
    await settle();
    fail = false;
    engine.send("b", [], extras);
    expect(engine.getState()).toMatchObject({ status: "submitted", error: undefined });
  });
});

describe("ChatStore", () => {
  it("gives a reopened chat its in-memory list and running answer, keyed by endpoint and chat", async () => {
    const body = liveBody();
    const { store, engine } = setup(() => new Response(body.stream));
    engine.send("hi", [], extras);
    body.push(line("text", "still coming"));
    await settle();

    const reopened = store.attach(API, "chat-1", [{ id: "stale", role: "user", content: "from server" }]);
    expect(reopened).toBe(engine);
    expect(reopened.getState()).toMatchObject({ status: "streaming" });
    expect(reopened.getState().messages.map((m) => m.content)).toEqual(["hi", "still coming"]);

    const otherBox = store.attach("http://127.0.0.2:8787/api/ai/chat", "chat-1", [{ id: "s", role: "assistant", content: "stored" }]);
    expect(otherBox).not.toBe(engine);
    expect(otherBox.getState().messages[0].parts).toEqual([{ type: "text", text: "stored" }]);
  });

  it("drops the oldest idle engines once many chats were opened, but keeps one in view, one answering and one with a failed turn", async () => {
    const answering = liveBody();
    let reachable = true;
    const { store, engine: inView } = setup(() => (reachable ? new Response(answering.stream) : Promise.reject(new TypeError("Failed to fetch"))));
    const running = store.attach(API, "running", []);
    running.send("hi", [], extras);
    reachable = false;
    const failing = store.attach(API, "failing", []);
    failing.send("unsent", [], extras);
    await settle();
    expect(failing.getState().status).toBe("error");
    const first = store.attach(API, "idle-0", []);
    for (let i = 1; i <= 20; i++) store.attach(API, `idle-${i}`, []);

    expect(store.attach(API, "chat-1", [])).toBe(inView);
    expect(store.attach(API, "running", [])).toBe(running);
    expect(store.attach(API, "failing", [])).toBe(failing);
    const reopened = store.attach(API, "idle-0", [{ id: "s", role: "user", content: "stored" }]);
    expect(reopened).not.toBe(first);
    expect(reopened.getState().messages.map((m) => m.content)).toEqual(["stored"]);
    answering.close();
  });
});
