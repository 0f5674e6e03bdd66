import { afterEach, describe, expect, it, vi } from "vitest";
import { accountFetch, changesSession, onSessionChanged } from "./accountClient";

afterEach(() => localStorage.clear());

describe("account-service client", () => {
  it("sends the kept bearer token and keeps a newly announced one", async () => {
    localStorage.setItem("bearer_token", "old");
    const fetchImpl = vi.fn(async () => new Response("{}", { headers: { "set-auth-token": "new" } }));
    await accountFetch("http://acc", "/get-session", {}, fetchImpl);
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("http://acc/api/auth/get-session");
    expect(new Headers(init.headers).get("Authorization")).toBe("Bearer old");
    expect(init.credentials).toBe("include");
    expect(localStorage.getItem("bearer_token")).toBe("new");
  });

  it("sends no bearer header without a kept token, and ignores announcements of failed calls", async () => {
    localStorage.setItem("bearer_token", "");
    const fetchImpl = vi.fn(async () => new Response("{}", { status: 401, headers: { "set-auth-token": "x" } }));
    await accountFetch("http://acc", "/get-session", {}, fetchImpl);
    const [, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(new Headers(init.headers).has("Authorization")).toBe(false);
    expect(localStorage.getItem("bearer_token")).toBe("");
  });

  it.each([
    ["/sign-out", true],
    ["/update-user", true],
    ["/delete-user", true],
    ["/verify-email", true],
    ["/sign-in/email", true],
    ["/sign-up/email", true],
    ["/organization/set-active", true],
    ["/get-session", false],
    ["/one-time-token/generate", false],
    ["/update-user/extra", false],
  ])("a successful call to %s changes the session: %s", async (path, changes) => {
    expect(changesSession(path)).toBe(changes);
    const listener = vi.fn();
    const stop = onSessionChanged(listener);
    await accountFetch("http://acc", path, { method: "POST" }, async () => new Response("{}"));
    await accountFetch("http://acc", path, { method: "POST" }, async () => new Response("{}", { status: 500 }));
    stop();
    expect(listener).toHaveBeenCalledTimes(changes ? 1 : 0);
  });
});
