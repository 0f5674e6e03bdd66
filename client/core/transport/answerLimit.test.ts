// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { answerLimitMs, answerLimitOf, gaveUpWaiting, NoAnswerError, slowestUploadRate } from "./answerLimit";
import { authenticatedRequest } from "./authenticatedRequest";
import { isUnanswered, noAnswerMessage, ProcedureError } from "./errors";
import { createProcedureClient } from "./procedureClient";

type Sent = { url: string; signal: AbortSignal };

/**
 * A server that never answers: every request stays pending until its signal aborts, then rejects
 * with the abort reason, as the browser's fetch does.
 */
function silentServer() {
  const sent: Sent[] = [];
  const fetch = vi.fn((url: string, init: RequestInit) => {
    const signal = init.signal as AbortSignal;
    sent.push({ url, signal });
    return new Promise<Response>((_resolve, reject) => {
      if (signal.aborted) reject(signal.reason);
      signal.addEventListener("abort", () => reject(signal.reason));
    });
  });
  return { fetch: fetch as unknown as typeof globalThis.fetch, sent };
}

const procedures = (fetch: typeof globalThis.fetch) => createProcedureClient({ accountUrl: "http://account.test", boxAddress: "http://box.test", token: "jwt", fetch });

const bigFile = () => new File([new Uint8Array(slowestUploadRate * 100)], "manual.pdf");

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("a request whose answer never starts", () => {
  const cases: { name: string; limitMs: number; start: (fetch: typeof globalThis.fetch) => Promise<unknown> }[] = [
    { name: "procedure query", limitMs: answerLimitMs, start: (fetch) => procedures(fetch).call("query", "chat.getLast", undefined) },
    { name: "procedure mutation", limitMs: answerLimitOf(JSON.stringify({ 0: { json: { id: "c1", name: "Notes" } } })), start: (fetch) => procedures(fetch).call("mutation", "chat.setChat", { id: "c1", name: "Notes" }) },
    {
      name: "procedure with a longer limit of its own",
      limitMs: 120_000,
      start: (fetch) => procedures(fetch).call("mutation", "plugIn.startContainer", { id: "p1" }, { answerLimitMs: 120_000 }),
    },
    {
      name: "HTTP endpoint",
      limitMs: answerLimitMs + 1,
      start: (fetch) => {
        vi.stubGlobal("fetch", fetch);
        return authenticatedRequest("http://box.test/api/ai/copilot", { method: "POST", body: "{}", jwtToken: "jwt" });
      },
    },
    {
      name: "upload of 100 s of body at the slowest rate",
      limitMs: answerLimitMs + 100_000 + 1,
      start: (fetch) => {
        vi.stubGlobal("fetch", fetch);
        const form = new FormData();
        form.append("file", bigFile());
        return authenticatedRequest("http://box.test/api/files/upload", { method: "POST", body: form, jwtToken: "jwt" });
      },
    },
  ];

  it.each(cases)("$name: is aborted once the limit has passed, with the no-answer message", async ({ limitMs, start }) => {
    const server = silentServer();
    const outcome = start(server.fetch).then(
      () => "answered",
      (error: unknown) => error,
    );
    await vi.advanceTimersByTimeAsync(limitMs - 1);
    expect(server.sent).toHaveLength(1);
    expect(server.sent[0].signal.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    const error = await outcome;
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe(noAnswerMessage);
    expect(server.sent[0].signal.aborted).toBe(true);
    // A procedure call without an answer may still have been carried out by the appliance.
    if (error instanceof ProcedureError) expect([isUnanswered(error), gaveUpWaiting(error)]).toEqual([true, true]);
    else expect(error).toBeInstanceOf(NoAnswerError);
  });

  it.each([
    { name: "procedure call", start: (fetch: typeof globalThis.fetch, signal: AbortSignal) => procedures(fetch).call("mutation", "chat.setChat", { id: "c1" }, { signal }) },
    {
      name: "HTTP endpoint",
      start: (fetch: typeof globalThis.fetch, signal: AbortSignal) => {
        vi.stubGlobal("fetch", fetch);
        return authenticatedRequest("http://box.test/api/ai/chat", { method: "POST", body: "{}", jwtToken: "jwt", signal });
      },
    },
  ])("$name cancelled by the user reports the cancel, not a missing answer", async ({ start }) => {
    const server = silentServer();
    const user = new AbortController();
    const outcome = start(server.fetch, user.signal).catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(answerLimitMs - 1_000);
    user.abort(new DOMException("stopped by the user", "AbortError"));
    await vi.advanceTimersByTimeAsync(answerLimitMs);
    expect(await outcome).toMatchObject({ name: "AbortError", message: "stopped by the user" });
  });
});

describe("an answer that has started", () => {
  it("streams on past the limit: only the wait for the headers is limited", async () => {
    let push: ReadableStreamDefaultController<Uint8Array> | undefined;
    let signal: AbortSignal | undefined;
    const fetch = vi.fn((_url: string, init: RequestInit) => {
      signal = init.signal as AbortSignal;
      const body = new ReadableStream<Uint8Array>({ start: (controller) => void (push = controller) });
      // The browser cuts a body short when the request's signal aborts.
      signal.addEventListener("abort", () => push?.error(signal?.reason));
      return Promise.resolve(new Response(body, { headers: { "content-type": "text/event-stream" } }));
    });
    vi.stubGlobal("fetch", fetch);
    const response = await authenticatedRequest("http://box.test/api/ai/chat", { method: "POST", body: "{}", jwtToken: "jwt" });
    const reader = (response.body as ReadableStream<Uint8Array>).getReader();
    const words = ["Buon", "giorno"];
    for (const word of words) {
      await vi.advanceTimersByTimeAsync(answerLimitMs);
      push?.enqueue(new TextEncoder().encode(word));
    }
    push?.close();
    let text = "";
    for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) text += new TextDecoder().decode(chunk.value);
    expect(text).toBe("Buongiorno");
    expect(signal?.aborted).toBe(false);
  });
});
