// @vitest-environment node
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { createProcedureClient, type ProcedureClient } from "./procedureClient";
import { noAnswerMessage, ProcedureError } from "./errors";
import { startPeers, type Peers } from "./testing/trpcPeers";

let peers: Peers;
beforeAll(async () => {
  peers = await startPeers();
});
afterAll(() => peers.close());
afterEach(() => {
  peers.requests.length = 0;
  peers.oneTimeToken = { token: "one-time" };
  peers.rawBoxAnswer = null;
  vi.restoreAllMocks();
});

const client = (token: string | null = "jwt-1"): ProcedureClient =>
  createProcedureClient({ accountUrl: peers.account, boxAddress: peers.box, token });
const quiet = () => vi.spyOn(console, "error").mockImplementation(() => {});

describe("batching", () => {
  it("sends two queries of one turn as one GET with the exact framing", async () => {
    const c = client();
    const [chats, editors] = await Promise.all([c.call("query", "chat.getLast", undefined), c.call("query", "editor.getLast", undefined)]);
    expect(peers.requests).toHaveLength(1);
    const [request] = peers.requests;
    expect(request.method).toBe("GET");
    expect(request.url).toBe(
      "/api/trpc/chat.getLast,editor.getLast?batch=1&input=%7B%220%22%3A%7B%22json%22%3Anull%2C%22meta%22%3A%7B%22values%22%3A%5B%22undefined%22%5D%7D%7D%2C%221%22%3A%7B%22json%22%3Anull%2C%22meta%22%3A%7B%22values%22%3A%5B%22undefined%22%5D%7D%7D%7D",
    );
    expect(request.headers["content-type"]).toBe("application/json");
    expect(request.headers["jwt-token"]).toBe("jwt-1");
    // An undefined member comes back undefined (not null); a member the server left out stays out.
    expect(chats).toStrictEqual([{ id: "c1", name: "First", createdAt: new Date("2025-03-04T05:06:07.089Z"), updatedAt: undefined }]);
    expect((editors as object[])[0]).not.toHaveProperty("updatedAt");
    expect((editors as { createdAt: unknown }[])[0].createdAt).toBeInstanceOf(Date);
  });

  it("sends a query and a mutation as two requests, the mutation as a POST body", async () => {
    const c = client();
    const [chat, deleted] = await Promise.all([c.call("query", "chat.getChat", "c7"), c.call("mutation", "chat.deleteChat", "c9")]);
    expect(chat).toMatchObject({ id: "c7", name: "Chat c7" });
    expect(deleted).toEqual({ id: "c9" });
    expect(peers.requests.map((r) => `${r.method} ${r.url}`).sort()).toEqual([
      "GET /api/trpc/chat.getChat?batch=1&input=%7B%220%22%3A%7B%22json%22%3A%22c7%22%7D%7D",
      "POST /api/trpc/chat.deleteChat?batch=1",
    ]);
  });

  it("routes auth procedures to the account service and the rest to the appliance", async () => {
    const c = client();
    const [user] = await Promise.all([c.call("query", "auth.user.getUser", undefined), c.call("query", "chat.getLast", undefined)]);
    expect(user).toEqual({ id: "u1", name: "Ada", boxAdress: null });
    expect(peers.requests.map((r) => [r.server, r.url.split("?")[0]]).sort()).toEqual([
      ["account", "/api/trpc/auth.user.getUser"],
      ["box", "/api/trpc/chat.getLast"],
    ]);
    expect(peers.requests.every((r) => r.headers["jwt-token"] === "jwt-1")).toBe(true);
  });

  it("leaves out calls cancelled before sending", async () => {
    const c = client();
    const controller = new AbortController();
    const cancelled = c.call("query", "chat.getChat", "gone", { signal: controller.signal });
    const kept = c.call("query", "chat.getLast", undefined);
    controller.abort();
    await expect(cancelled).rejects.toMatchObject({ name: "AbortError" });
    await kept;
    expect(peers.requests.map((r) => r.url.split("?")[0])).toEqual(["/api/trpc/chat.getLast"]);
  });
});

describe("failures", () => {
  it("gives each failed call the server's error record and its HTTP status, others still succeed", async () => {
    quiet();
    const c = client();
    const [bson, last, missing] = await Promise.allSettled([
      c.call("query", "chat.bson", undefined),
      c.call("query", "chat.getLast", undefined),
      c.call("query", "editor.get", "x"),
    ]);
    expect(last.status).toBe("fulfilled");
    const error = (bson as PromiseRejectedResult).reason as ProcedureError;
    expect(error).toBeInstanceOf(ProcedureError);
    expect(error.message).toBe("bson failed");
    expect(error.data?.code).toBe("INTERNAL_SERVER_ERROR");
    expect(error.shape).toMatchObject({ message: "bson failed", code: -32603 });
    expect(((missing as PromiseRejectedResult).reason as ProcedureError).data?.httpStatus).toBe(404);
  });

  it("fails every call of a batch answered with one error object", async () => {
    quiet();
    peers.rawBoxAnswer = {
      status: 500,
      body: JSON.stringify({ error: { json: { message: "whole batch failed", code: -32603, data: { code: "INTERNAL_SERVER_ERROR" } } } }),
    };
    const c = client();
    const results = await Promise.allSettled([c.call("query", "chat.getLast", undefined), c.call("query", "editor.getLast", undefined)]);
    for (const r of results) {
      expect(r.status).toBe("rejected");
      expect((r as PromiseRejectedResult).reason).toMatchObject({ message: "whole batch failed", status: 500 });
    }
  });

  it.each([
    ["a body that is not JSON", "<html>proxy error</html>"],
    ["an element of the wrong shape", JSON.stringify([{ nothing: true }])],
    ["an error without a numeric code", JSON.stringify([{ error: { json: { message: "x", code: "BAD" } } }])],
    ["an envelope that does not decode", JSON.stringify([{ result: { data: { json: 1, meta: { values: ["class"] } } } }])],
    ["a poisoned path", JSON.stringify([{ result: { data: { json: {}, meta: { values: { "__proto__.polluted": ["Date"] } } } } }])],
    ["a missing element", JSON.stringify([])],
  ])("fails with a transport error on %s", async (_name, body) => {
    quiet();
    peers.rawBoxAnswer = { status: 200, body };
    const error = (await client().call("query", "chat.getLast", undefined).catch((e) => e)) as ProcedureError;
    expect(error).toBeInstanceOf(ProcedureError);
    expect(error.message).toMatch(/^Invalid response from server/);
    expect(error.data).toBeUndefined();
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it("names a call that got no answer in words a user understands", async () => {
    quiet();
    const c = createProcedureClient({ accountUrl: peers.account, boxAddress: "http://127.0.0.1:1", token: "jwt-1" });
    const error = (await c.call("query", "chat.getLast", undefined).catch((e) => e)) as ProcedureError;
    expect(error).toBeInstanceOf(ProcedureError);
    expect(error.message).toBe(noAnswerMessage);
    expect(error.cause).toBeInstanceOf(TypeError);
  });

  it("logs each failed call with kind, path, input and elapsed time", async () => {
    const log = quiet();
    await client().call("query", "chat.bson", undefined).catch(() => {});
    expect(log).toHaveBeenCalledWith(expect.stringMatching(/^<< query #\d+ chat\.bson$/), expect.objectContaining({ input: undefined, elapsedMs: expect.any(Number) }));
  });
});

describe("authentication without a sign-in token", () => {
  it("uses a one-time token from the account service", async () => {
    await client(null).call("query", "chat.getLast", undefined);
    const [tokenRequest, call] = peers.requests;
    expect(tokenRequest).toMatchObject({ server: "account", method: "GET", url: "/api/auth/one-time-token/generate" });
    expect(call.headers.authorization).toBe("Bearer one-time");
    expect(call.headers["jwt-token"]).toBeUndefined();
  });

  it.each([
    ["refused", null],
    ["answered without a token", {}],
  ])("fails before sending when the one-time token is %s", async (_name, answer) => {
    quiet();
    peers.oneTimeToken = answer;
    const results = await Promise.allSettled([client(null).call("query", "chat.getLast", undefined), client(null).call("mutation", "chat.deleteChat", "x")]);
    for (const r of results) expect((r as PromiseRejectedResult).reason).toMatchObject({ message: "Authentication failed: Unable to generate token" });
    expect(peers.requests.filter((r) => r.url.startsWith("/api/trpc"))).toEqual([]);
  });
});
