import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ReactNode } from "react";
import type { HostEvent, HostIpc } from "../../core/host/bridge";
import { DeepLinkProvider } from "./DeepLinkProvider";
import { useDeepLink } from "../../core/session/useDeepLink";

let handlers: Map<string, (e: HostEvent) => void>;

beforeEach(() => {
  handlers = new Map();
  const ipc: HostIpc = {
    invoke: () => Promise.reject("unknown command"),
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return async () => void handlers.delete(event);
    },
  };
  window.__VELTRIUM_IPC__ = ipc;
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  delete window.__VELTRIUM_IPC__;
  localStorage.clear();
  sessionStorage.clear();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const wrapper = ({ children }: { children: ReactNode }) => <DeepLinkProvider>{children}</DeepLinkProvider>;
const emit = (event: string, payload: unknown) => act(() => handlers.get(event)!({ event, id: 1, payload }));

describe("DeepLinkProvider", () => {
  it("reads the stored token and keeps a new one JSON-encoded", () => {
    localStorage.setItem("jwt", '"stored"');
    const { result } = renderHook(useDeepLink, { wrapper });
    expect(result.current.token).toBe("stored");
    act(() => result.current.setToken("next"));
    expect(localStorage.getItem("jwt")).toBe('"next"');
    act(() => result.current.setToken(null));
    expect(localStorage.getItem("jwt")).toBeNull();
    expect(result.current.token).toBeNull();
  });

  type Check = "user" | "error member" | "refused" | "unreachable";
  const answers: Record<Check, () => Promise<Response>> = {
    user: async () => new Response(JSON.stringify({ user: { id: "u1" } })),
    "error member": async () => new Response(JSON.stringify({ error: "revoked" })),
    refused: async () => new Response(JSON.stringify({ error: "Invalid token" }), { status: 401 }),
    unreachable: async () => Promise.reject(new TypeError("Failed to fetch")),
  };

  it.each<[string, string, string | null, Check | null, string | null, number]>([
    // link, stored token, answer of the token check → stored token, refused links
    ["a checked sign-in link replaces the session", "veltrium://auth?token=new", '"good"', "user", "new", 0],
    ["a sign-in link with a slash signs in", "veltrium://auth/?token=new", null, "user", "new", 0],
    ["a refused token leaves the session", "veltrium://auth?token=bad", '"good"', "refused", "good", 1],
    ["an answer with an error leaves the session", "veltrium://auth?token=bad", '"good"', "error member", "good", 1],
    ["an unreachable check leaves the session", "veltrium://auth?token=new", '"good"', "unreachable", "good", 1],
    ["another host carries no sign-in", "veltrium://anything?token=new", '"good"', null, "good", 0],
    ["a path under auth carries no sign-in", "veltrium://auth/x?token=new", '"good"', null, "good", 0],
    ["another scheme carries no sign-in", "https://auth/?token=new", '"good"', null, "good", 0],
  ])("%s", async (_name, link, stored, check, expected, refused) => {
    if (stored) localStorage.setItem("jwt", stored);
    const fetchMock = vi.fn(check ? answers[check] : async () => new Response("{}"));
    vi.stubGlobal("fetch", fetchMock);
    const { result } = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(handlers.size).toBe(2));
    await emit("deep-link", link);
    await vi.waitFor(() => expect(result.current.token).toBe(expected));
    if (check) await vi.waitFor(() => expect(fetchMock).toHaveBeenCalledTimes(1));
    else expect(fetchMock).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(result.current.refusedLinks).toBe(refused));
    expect(result.current.token).toBe(expected);
    const logged = JSON.stringify([vi.mocked(console.log).mock.calls, vi.mocked(console.warn).mock.calls, vi.mocked(console.error).mock.calls]);
    expect(logged).not.toMatch(/token=|"new"|"bad"/);
  });

  it("takes the first link of the scheme service's event", async () => {
    vi.stubGlobal("fetch", vi.fn(answers.user));
    const { result } = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(handlers.size).toBe(2));
    await emit("deep-link://new-url", ["veltrium://auth?token=abc", "veltrium://auth?token=zzz"]);
    await vi.waitFor(() => expect(result.current.token).toBe("abc"));
    expect(result.current.lastDeepLink).toEqual(["veltrium://auth?token=abc"]);
  });

  it("takes the link the program was started with once per run", async () => {
    vi.stubGlobal("fetch", vi.fn(answers.user));
    const invoke = vi.fn(async (command: string) => (command === "get_initial_deep_link" ? "veltrium://auth?token=first" : null));
    window.__VELTRIUM_IPC__ = { ...window.__VELTRIUM_IPC__!, invoke };
    const first = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(first.result.current.token).toBe("first"));
    first.unmount();
    // The user signs out; a reload must not sign them in again with the same link.
    localStorage.removeItem("jwt");
    const reloaded = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(handlers.size).toBe(2));
    expect(invoke.mock.calls.filter(([command]) => command === "get_initial_deep_link")).toHaveLength(1);
    expect(reloaded.result.current.token).toBeNull();
  });

  it.each([
    ["a link without a token", "deep-link", "veltrium://auth?x=1", ["veltrium://auth?x=1"]],
    ["a text that is not a URL", "deep-link", "not a url?token=secret", []],
    ["an empty list", "deep-link://new-url", [], []],
    ["a payload that is not a text", "deep-link", 42, []],
  ])("keeps the token on %s", async (_name, event, payload, lastDeepLink) => {
    localStorage.setItem("jwt", '"kept"');
    const { result } = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(handlers.size).toBe(2));
    await emit(event, payload);
    expect(result.current.token).toBe("kept");
    expect(result.current.lastDeepLink).toEqual(lastDeepLink);
    expect(JSON.stringify(vi.mocked(console.error).mock.calls)).not.toContain("secret");
  });
});
