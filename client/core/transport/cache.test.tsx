import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ReactNode } from "react";
import { TransportProvider } from "./TransportProvider";
import type { MutationPath } from "./catalogue";
import { useMutation, useQuery, useTRPCUtils } from "./hooks";

/** Answers one call; the fake server repeats it for every call of the batch. */
type Answer = (headers: Headers, url: string) => { status: number; element: unknown };

function fakeServer(answer: Answer) {
  const calls: { at: number; url: string; token: string | null }[] = [];
  const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
    const headers = new Headers(init?.headers);
    calls.push({ at: Date.now(), url: String(url), token: headers.get("jwt-token") });
    const { status, element } = answer(headers, String(url));
    const count = new URL(String(url)).pathname.split(",").length;
    return new Response(JSON.stringify(Array.from({ length: count }, () => element)), { status });
  }) as unknown as typeof globalThis.fetch;
  return { fetch, calls };
}

const failure = (httpStatus: number) => ({
  status: httpStatus,
  element: { error: { json: { message: "nope", code: -32603, data: { code: "X", httpStatus } } } },
});

function wrapperFor(fetch: typeof globalThis.fetch, initial: { token: string | null; boxAddress: string }) {
  const props = { ...initial };
  const Wrapper = ({ children }: { children: ReactNode }) => (
    <TransportProvider token={props.token} boxAddress={props.boxAddress} accountUrl="http://account.test" fetch={fetch}>
      {children}
    </TransportProvider>
  );
  return { Wrapper, props };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("query retries", () => {
  it.each([
    [500, [0, 1000, 3000, 7000]],
    [401, [0]],
    [404, [0]],
  ])("after HTTP %i the attempts start at %j ms", async (status, expected) => {
    vi.useFakeTimers();
    vi.spyOn(console, "error").mockImplementation(() => {});
    const start = Date.now();
    const server = fakeServer(() => failure(status));
    const { Wrapper } = wrapperFor(server.fetch, { token: "t", boxAddress: "http://box.test" });
    const { result } = renderHook(() => useQuery("chat.getLast"), { wrapper: Wrapper });
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    // Each attempt also waits for the batching timer (1 ms).
    expect(server.calls.map((c) => Math.round((c.at - start) / 100) * 100)).toEqual(expected);
    expect(result.current.error?.message).toBe("nope");
  });

  it.each([
    ["chat.setChat", { chatId: "c1", name: "n" }, undefined, [0, 1000]],
    ["vector.update", { id: "v1", name: "n" }, undefined, [0, 1000]],
    ["vector.add", { name: "n" }, undefined, [0]],
    ["vector.startGraphRAGAnalysis", { collectionId: "v1" }, undefined, [0]],
    ["vector.syncFolder", { folder: "/f", collection: "v1" }, undefined, [0]],
    ["chat.createCustomChat", { id: "c1" }, 3, [0]],
    ["chat.deleteChat", "c1", undefined, [0]],
  ] as const)("a failed %s is sent at %j ms (asked retry: %s)", async (path, input, retry, expected) => {
    vi.useFakeTimers();
    vi.spyOn(console, "error").mockImplementation(() => {});
    const start = Date.now();
    const server = fakeServer(() => failure(500));
    const { Wrapper } = wrapperFor(server.fetch, { token: "t", boxAddress: "http://box.test" });
    const { result } = renderHook(() => useMutation(path as MutationPath, retry === undefined ? undefined : { retry }), { wrapper: Wrapper });
    act(() => result.current.mutate(input as never));
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(server.calls.map((c) => Math.round((c.at - start) / 100) * 100)).toEqual(expected);
    expect(result.current.isError).toBe(true);
  });
});

describe("client and cache rebuild", () => {
  const echoToken: Answer = (headers, url) => ({
    status: 200,
    element: { result: { data: { json: `${new URL(url).host} ${headers.get("jwt-token")}` } } },
  });

  it("empties the cache and fetches again through the new client when the token or box address changes", async () => {
    const server = fakeServer(echoToken);
    const { Wrapper, props } = wrapperFor(server.fetch, { token: "a", boxAddress: "http://box.test" });
    const { result, rerender } = renderHook(() => ({ query: useQuery("chat.getLast"), utils: useTRPCUtils() }), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.query.data).toBe("box.test a"));
    act(() => result.current.utils.setData("chat.getChat", "x", { id: "x", name: "cached" }));

    props.token = "b";
    rerender();
    await waitFor(() => expect(result.current.query.data).toBe("box.test b"));
    expect(result.current.utils.getData("chat.getChat", "x")).toBeUndefined();

    props.boxAddress = "http://other.test";
    rerender();
    await waitFor(() => expect(result.current.query.data).toBe("other.test b"));
  });

  it("keeps the client while the box address is empty", async () => {
    const server = fakeServer(echoToken);
    const { Wrapper, props } = wrapperFor(server.fetch, { token: "a", boxAddress: "http://box.test" });
    const { result, rerender } = renderHook(() => useQuery("chat.getLast"), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.data).toBe("box.test a"));
    props.boxAddress = "";
    props.token = "b";
    rerender();
    await new Promise((r) => setTimeout(r, 20));
    expect(result.current.data).toBe("box.test a");
    expect(server.calls).toHaveLength(1);
  });
});

describe("cache operations", () => {
  it("invalidates by procedure, by one input and by router", async () => {
    const server = fakeServer((_h, url) => ({ status: 200, element: { result: { data: { json: url } } } }));
    const { Wrapper } = wrapperFor(server.fetch, { token: "t", boxAddress: "http://box.test" });
    const { result } = renderHook(
      () => ({ a: useQuery("chat.getChat", "a"), b: useQuery("chat.getChat", "b"), last: useQuery("editor.getLast"), utils: useTRPCUtils() }),
      { wrapper: Wrapper },
    );
    await waitFor(() => expect(result.current.last.isSuccess && result.current.a.isSuccess && result.current.b.isSuccess).toBe(true));
    const fetched = () => server.calls.length;
    const before = fetched();

    await act(() => result.current.utils.invalidate("chat.getChat", "a"));
    expect(fetched()).toBe(before + 1);
    await act(() => result.current.utils.invalidate("chat.getChat"));
    expect(fetched()).toBe(before + 2); // both inputs, one batch
    expect(server.calls.at(-1)!.url).toContain("chat.getChat,chat.getChat");
    await act(() => result.current.utils.invalidate("editor"));
    expect(server.calls.at(-1)!.url).toContain("/editor.getLast?");
    expect(await result.current.utils.fetch("chat.getChat", "a")).toContain("chat.getChat");
    expect(fetched()).toBe(before + 3); // fresh result served from the cache
  });
});
