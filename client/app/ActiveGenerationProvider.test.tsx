import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ActiveGenerationProvider } from "./ActiveGenerationProvider";
import { useActiveGeneration } from "../core/generation/useActiveGeneration";

afterEach(() => vi.restoreAllMocks());

describe("abortActiveGeneration", () => {
  it("cancels the active chat's request and logs it; with nothing active it does nothing", () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    const { result } = renderHook(useActiveGeneration, { wrapper: ActiveGenerationProvider });
    act(() => result.current.abortActiveGeneration());
    expect(log).not.toHaveBeenCalled();

    const controller = new AbortController();
    act(() => {
      result.current.setActiveGeneration("c1", controller);
      // Same turn: the abort sees the registration made just before.
      result.current.abortActiveGeneration();
    });
    expect(controller.signal.aborted).toBe(true);
    expect(log).toHaveBeenCalledWith("Aborting generation for chat c1");
    expect(result.current.activeChatId).toBeNull();
    expect(result.current.isGeneratingForChat("c1")).toBe(false);
  });
});

describe("useActiveGeneration", () => {
  it("fails outside its provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(useActiveGeneration)).toThrow("useActiveGeneration must be used within ActiveGenerationProvider");
  });

  it("tells which chats are generating across renders", () => {
    const { result } = renderHook(useActiveGeneration, { wrapper: ActiveGenerationProvider });
    act(() => {
      result.current.setActiveGeneration("c1");
      expect(result.current.isGeneratingForChat("c1")).toBe(true);
    });
    act(() => result.current.setActiveGeneration("c2", new AbortController()));
    expect([result.current.isGeneratingForChat("c1"), result.current.isGeneratingForChat("c2"), result.current.activeChatId]).toEqual([true, true, "c2"]);
    act(() => result.current.setActiveGeneration(null));
    expect([result.current.isGeneratingForChat("c2"), result.current.activeAbortController, result.current.generationStates.size]).toEqual([false, null, 1]);
  });
});
