import { afterEach, describe, expect, it, vi } from "vitest";
import { failedServices, fetchHealth, servicesHealthy } from "./checkHealth";

afterEach(() => vi.useRealTimers());

describe("health rules", () => {
  it.each([
    [{ db: "ok", llm: "ok" }, true, []],
    [{ db: "ok", ocr: "not_configured" }, true, []],
    [{ db: "ok", llm: "error", ocr: "error" }, false, ["llm", "ocr"]],
    [{ db: "ok", llm: "starting" }, false, []],
    [null, false, []],
  ])("services %j: healthy %s, failed %j", (services, healthy, failed) => {
    expect(servicesHealthy(services)).toBe(healthy);
    expect(failedServices(services)).toEqual(failed);
  });
});

describe("fetchHealth", () => {
  it.each<[string, Response, object]>([
    ["a healthy answer", Response.json({ services: { db: "ok" }, server: { v: 1 } }), { answered: true, healthy: true, services: { db: "ok" }, server: { v: 1 } }],
    ["an answer without services", Response.json({ server: "x" }), { answered: true, healthy: false, services: null, server: "x" }],
    ["services that are not an object", Response.json({ services: ["ok"] }), { answered: true, healthy: false, services: null }],
    ["a 503", new Response("down", { status: 503 }), { answered: false }],
  ])("reads %s", async (_case, response, expected) => {
    const fetchImpl = vi.fn(async () => response);
    expect(await fetchHealth("http://box", fetchImpl)).toMatchObject(expected);
    expect(fetchImpl).toHaveBeenCalledWith("http://box/health", expect.objectContaining({ mode: "cors" }));
  });

  it("throws on a body that is not JSON", async () => {
    await expect(fetchHealth("http://box", async () => new Response("<html>"))).rejects.toThrow();
  });

  it("gives up after 5 s without an answer", async () => {
    vi.useFakeTimers();
    const never = (_url: string | URL | Request, init?: RequestInit) =>
      new Promise<Response>((_resolve, reject) => init?.signal?.addEventListener("abort", () => reject(init.signal?.reason)));
    const pending = fetchHealth("http://box", never);
    const outcome = expect(pending).rejects.toThrow("time limit");
    await vi.advanceTimersByTimeAsync(4999);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;
  });
});
