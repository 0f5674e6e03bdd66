import { afterEach, describe, expect, it, vi } from "vitest";
import { authenticatedRequest, createAuthenticatedSubmitOptions } from "./authenticatedRequest";
import { noAnswerMessage } from "./errors";

/** A fetch that never answers, and rejects with the abort reason once its signal fires. */
function hangingFetch() {
  const seen: { url: string; init: RequestInit }[] = [];
  const fetch = vi.fn((url: string, init: RequestInit) => {
    seen.push({ url, init });
    return new Promise<Response>((_resolve, reject) => {
      if (init.signal?.aborted) reject(init.signal.reason);
      init.signal?.addEventListener("abort", () => reject(init.signal?.reason));
    });
  });
  vi.stubGlobal("fetch", fetch);
  return seen;
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("authenticatedRequest", () => {
  it("sends the sign-in token and cookies, and gives up when no answer starts within a minute", async () => {
    vi.useFakeTimers();
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const seen = hangingFetch();
    const request = authenticatedRequest("http://box.test/api/ai/chat", { method: "POST", jwtToken: "jwt", body: "{}" });
    const outcome = expect(request).rejects.toMatchObject({ message: noAnswerMessage });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(seen).toHaveLength(1);
    expect(new Headers(seen[0].init.headers).get("jwt-token")).toBe("jwt");
    expect(seen[0].init.credentials).toBe("include");
    expect(seen[0].init.signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;
    expect(log).toHaveBeenCalledWith("authenticatedRequest error:", noAnswerMessage);
  });

  it("aborts when the caller cancels first", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    hangingFetch();
    const caller = new AbortController();
    const request = authenticatedRequest("http://box.test/x", { jwtToken: "jwt", signal: caller.signal, timeout: 60_000 });
    caller.abort(new DOMException("stopped by the user", "AbortError"));
    await expect(request).rejects.toMatchObject({ message: "stopped by the user" });
  });
});

describe("createAuthenticatedSubmitOptions", () => {
  it("merges the authentication header into the caller's headers", async () => {
    const options = await createAuthenticatedSubmitOptions("jwt", { method: "POST", headers: { "x-kind": "upload" } });
    const headers = new Headers(options.headers);
    expect([headers.get("x-kind"), headers.get("jwt-token"), options.method]).toEqual(["upload", "jwt", "POST"]);
  });
});
