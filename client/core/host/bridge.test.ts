import { afterEach, describe, expect, it, vi } from "vitest";
import { currentDeepLinks, invoke, isDesktopHost, listen, openUrl } from "./bridge";

afterEach(() => {
  delete window.__VELTRIUM_IPC__;
  vi.restoreAllMocks();
});

describe("host bridge", () => {
  it("in a plain browser logs and rejects host commands with a text, and listens to nothing", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(isDesktopHost()).toBe(false);
    await expect(invoke("greet", { name: "x" })).rejects.toBe("not available outside the desktop app: greet");
    expect(warn).toHaveBeenCalledWith("Host command unavailable outside the desktop app:", "greet");
    const unlisten = await listen("deep-link", () => {});
    await expect(unlisten()).resolves.toBeUndefined();
  });

  it("in the desktop host passes commands and their arguments through", async () => {
    const calls: unknown[] = [];
    window.__VELTRIUM_IPC__ = {
      invoke: async (command, args) => {
        calls.push([command, args]);
        return command === "url_scheme.get_current" ? null : "done";
      },
      listen: async () => async () => {},
    };
    await openUrl("http://account.test");
    await openUrl("http://account.test", "firefox");
    expect(await currentDeepLinks()).toEqual([]);
    expect(calls).toEqual([
      ["opener.open_url", { url: "http://account.test" }],
      ["opener.open_url", { url: "http://account.test", with: "firefox" }],
      ["url_scheme.get_current", undefined],
    ]);
  });
});
