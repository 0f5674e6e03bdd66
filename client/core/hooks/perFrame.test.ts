import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { perFrame } from "./perFrame";

function source() {
  const listeners = new Set<() => void>();
  return {
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    change: () => listeners.forEach((listener) => listener()),
    get size() {
      return listeners.size;
    },
  };
}

describe("perFrame", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] }));
  afterEach(() => vi.useRealTimers());

  it("tells of any number of changes once, at the next frame, and again after later changes", () => {
    const changes = source();
    const listener = vi.fn();
    perFrame(changes.subscribe)(listener);
    changes.change();
    changes.change();
    changes.change();
    expect(listener).not.toHaveBeenCalled();
    vi.advanceTimersToNextFrame();
    expect(listener).toHaveBeenCalledTimes(1);
    vi.advanceTimersToNextFrame();
    expect(listener).toHaveBeenCalledTimes(1);
    changes.change();
    vi.advanceTimersToNextFrame();
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it("stops listening, a pending frame included, when unsubscribed", () => {
    const changes = source();
    const listener = vi.fn();
    const stop = perFrame(changes.subscribe)(listener);
    changes.change();
    stop();
    vi.advanceTimersToNextFrame();
    expect(listener).not.toHaveBeenCalled();
    expect(changes.size).toBe(0);
  });
});
