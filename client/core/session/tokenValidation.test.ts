import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { validateToken } from "./tokenValidation";

const secret = "tok.secret.sig";
let logs: unknown[][];

beforeEach(() => {
  logs = [];
  for (const level of ["log", "warn", "error"] as const) vi.spyOn(console, level).mockImplementation((...args) => void logs.push(args));
});
afterEach(() => vi.restoreAllMocks());

const answering = (status: number, body: string) => vi.fn(async () => new Response(body, { status }));

describe("token validation", () => {
  it("sends the token as a bearer to /api/jwt and yields the payload", async () => {
    const fetchImpl = answering(200, JSON.stringify({ user: { id: "u1" }, sub: "u1" }));
    const result = await validateToken("http://acc", secret, fetchImpl);
    expect(result).toEqual({ kind: "payload", payload: { user: { id: "u1" }, sub: "u1" }, goHome: false });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("http://acc/api/jwt");
    expect(init.headers).toMatchObject({ "Content-Type": "application/json", authorization: `Bearer ${secret}` });
  });

  it("skips without a token", async () => {
    const fetchImpl = answering(200, "{}");
    expect(await validateToken("http://acc", null, fetchImpl)).toEqual({ kind: "skipped" });
    expect(fetchImpl).not.toHaveBeenCalled();
    expect(logs.flat()).toContain("No token found, skipping validation");
  });

  it.each<[string, () => Promise<Response>, object]>([
    ["an answer with an error member", async () => new Response('{"error":"revoked"}'), { kind: "payload", payload: { error: "revoked" }, goHome: true }],
    ["an expired token refused", async () => new Response('{"error":"Token expired"}', { status: 401 }), { kind: "failed", clearStored: true }],
    ["an invalid token refused", async () => new Response('{"error":"Invalid token"}', { status: 401 }), { kind: "failed", clearStored: true }],
    ["a refusal without a reason", async () => new Response("{}", { status: 500 }), { kind: "failed", clearStored: false }],
    ["an answer that is not JSON", async () => new Response("<html>"), { kind: "failed", clearStored: false }],
    ["an answer that is not an object", async () => new Response("[1]"), { kind: "failed", clearStored: false }],
    ["an unreachable service", async () => Promise.reject(new TypeError("Failed to fetch")), { kind: "failed", clearStored: false }],
  ])("handles %s without logging the token", async (_case, respond, expected) => {
    expect(await validateToken("http://acc", secret, vi.fn(respond))).toEqual(expected);
    expect(JSON.stringify(logs)).not.toContain(secret);
  });
});
