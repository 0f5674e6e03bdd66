import { beforeEach, describe, expect, it } from "vitest";
import { newChatIdFor, newChatIdKey } from "./newChatId";

const image = { url: "http://box/files/a.png", name: "a.png", contentType: "image/png" };

describe("the new chat route's id", () => {
  beforeEach(() => localStorage.clear());

  it.each([
    { case: "first start", earlier: undefined, attachments: undefined, shown: "fresh" },
    { case: "earlier new chat with pending attachments", earlier: '"old"', attachments: JSON.stringify([image]), shown: "old" },
    { case: "earlier new chat without any", earlier: '"old"', attachments: "[]", shown: "fresh" },
    { case: "unreadable attachments", earlier: '"old"', attachments: "{broken", shown: "fresh" },
    { case: "entries that are not attachments", earlier: '"old"', attachments: '[{"nope":1}]', shown: "fresh" },
    { case: "unreadable id", earlier: "{broken", attachments: JSON.stringify([image]), shown: "fresh" },
  ])("$case → $shown", ({ earlier, attachments, shown }) => {
    if (earlier !== undefined) localStorage.setItem(newChatIdKey, earlier);
    if (attachments !== undefined) localStorage.setItem("chat-attachments-old", attachments);
    expect(newChatIdFor("fresh")).toBe(shown);
    expect(JSON.parse(localStorage.getItem(newChatIdKey) ?? "null")).toBe(shown);
  });

  it("the carried chat gives way once its attachments are sent", () => {
    localStorage.setItem(newChatIdKey, '"old"');
    localStorage.setItem("chat-attachments-old", JSON.stringify([image]));
    expect(newChatIdFor("fresh-1")).toBe("old");
    localStorage.setItem("chat-attachments-old", "[]");
    expect(newChatIdFor("fresh-2")).toBe("fresh-2");
  });
});
