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
  vi.restoreAllMocks();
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

  it("takes the token of either deep-link event without logging it", async () => {
    const { result } = renderHook(useDeepLink, { wrapper });
    await vi.waitFor(() => expect(handlers.size).toBe(2));
    await emit("deep-link://new-url", ["veltrium://auth?token=abc", "veltrium://ignored?token=zzz"]);
    expect(result.current.token).toBe("abc");
    expect(result.current.lastDeepLink).toEqual(["veltrium://auth?token=abc"]);
    await emit("deep-link", "veltrium://auth?token=def");
    expect(result.current.token).toBe("def");
    const logged = JSON.stringify([vi.mocked(console.log).mock.calls, vi.mocked(console.warn).mock.calls]);
    expect(logged).not.toMatch(/abc|def/);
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
