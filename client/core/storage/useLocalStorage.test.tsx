import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useLocalStorage } from "./useLocalStorage";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("useLocalStorage", () => {
  it("stores JSON and announces writes and removals to the other holders of the key", () => {
    const a = renderHook(() => useLocalStorage<{ n: number } | null>("k", null));
    const b = renderHook(() => useLocalStorage<{ n: number } | null>("k", null));
    const other = renderHook(() => useLocalStorage("other", "untouched"));
    act(() => a.result.current[1]({ n: 1 }));
    expect(localStorage.getItem("k")).toBe('{"n":1}');
    expect(b.result.current[0]).toEqual({ n: 1 });
    act(() => b.result.current[1]((prev) => ({ n: (prev?.n ?? 0) + 1 })));
    expect(a.result.current[0]).toEqual({ n: 2 });
    act(() => a.result.current[2]());
    expect(b.result.current[0]).toBeNull();
    expect(other.result.current[0]).toBe("untouched");
  });

  it("logs a value that does not parse and yields the default", () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem("k", "{broken");
    const { result } = renderHook(() => useLocalStorage("k", "fallback"));
    expect(result.current[0]).toBe("fallback");
    expect(log).toHaveBeenCalledWith("Error parsing JSON:", expect.any(SyntaxError));
  });
});
