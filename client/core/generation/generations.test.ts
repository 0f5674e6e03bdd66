import { describe, expect, it } from "vitest";
import { clearActive, emptyGenerations, isGenerating, setActive } from "./generations";

describe("active generation registry", () => {
  it("records, switches and clears the active chat", () => {
    const first = new AbortController();
    let state = setActive(emptyGenerations(), "c1", first);
    state = setActive(state, "c2", null);
    expect([state.activeChatId, isGenerating(state, "c1"), isGenerating(state, "c2")]).toEqual(["c2", true, true]);
    state = setActive(state, null, null);
    expect([state.activeChatId, state.activeAbortController, isGenerating(state, "c2"), isGenerating(state, "c1")]).toEqual([null, null, false, true]);
    state = clearActive(setActive(state, "c3", first));
    expect(isGenerating(state, "c3")).toBe(false);
  });

  it("leaves an empty registry unchanged", () => {
    const empty = emptyGenerations();
    expect(clearActive(empty)).toBe(empty);
  });
});
