// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createClientId } from "./clientId";
import { isStoredMessage, withDerivedParts } from "./storedMessages";

describe("withDerivedParts", () => {
  it("shows tool calls first, then the reasoning, then the text", () => {
    const call = { state: "result", step: 0, toolCallId: "a", toolName: "calculate", args: {}, result: 2 } as const;
    const message = withDerivedParts({ id: "m", role: "assistant", content: "Two.", reasoning: "Add.", toolInvocations: [call] });
    expect(message.parts).toEqual([
      { type: "tool-invocation", toolInvocation: call },
      { type: "reasoning", reasoning: "Add.", details: [{ type: "text", text: "Add." }] },
      { type: "text", text: "Two." },
    ]);
  });

  it("keeps parts the appliance sent, and derives none from empty fields", () => {
    const stored = { id: "m", role: "user" as const, content: "hi", parts: [{ type: "image" as const, image: "/files/a.png" }] };
    expect(withDerivedParts(stored)).toBe(stored);
    expect(withDerivedParts({ id: "m", role: "assistant", content: "", reasoning: "" }).parts).toEqual([]);
  });
});

describe("isStoredMessage", () => {
  it.each([
    ["a user message", { id: "m", role: "user", content: "Hi" }, true],
    ["an assistant message with parts", { id: "m", role: "assistant", content: "", parts: [] }, true],
    ["a system message", { id: "m", role: "system", content: "Be brief." }, false],
    ["a message without text content", { id: "m", role: "assistant", content: null }, false],
    ["parts that are not a list", { id: "m", role: "assistant", content: "", parts: "text" }, false],
  ])("%s: %s", (_case, record, shown) => {
    expect(isStoredMessage(record)).toBe(shown);
  });
});

describe("createClientId", () => {
  it("makes 16 characters from the 62 letters and digits, all of them in use", () => {
    const ids = Array.from({ length: 2000 }, createClientId);
    for (const id of ids) expect(id).toMatch(/^[0-9A-Za-z]{16}$/);
    expect(new Set(ids).size).toBe(ids.length);
    expect(new Set(ids.join("")).size).toBe(62);
  });
});
