import { describe, expect, test } from "vitest";
import { mentionedIds, promptText, promtFromDb } from "./promptFormat";

const mention = (id: string, label = id) => ({ type: "mention", attrs: { id, label, mentionSuggestionChar: "@" } });

describe("stored prompts", () => {
  test.each<[string, unknown, unknown]>([
    ["a tree is taken as is", { type: "doc", content: [] }, { type: "doc", content: [] }],
    ["blank text is one empty paragraph", "  ", { type: "doc", content: [{ type: "paragraph" }] }],
    ["plain text that is not JSON is one paragraph", "Scrivi bene", { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Scrivi bene" }] }] }],
    ["tree JSON text", JSON.stringify({ type: "doc", content: [{ type: "paragraph" }] }), { type: "doc", content: [{ type: "paragraph" }] }],
    [
      "the oldest block list keeps paragraphs and unwraps mentions",
      JSON.stringify([{ type: "paragraph", children: [{ text: "Per " }, { type: "mention", value: "@@Budget@@" }] }, { type: "quote", children: [] }]),
      { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Per " }, mention("Budget")] }] },
    ],
    [
      "HTML blocks, mentions and marks",
      '<p>Ciao <strong>forte</strong> <span data-type="mention" data-id="f1" data-label="Cliente">x</span></p><h3></h3><div>altro</div><ul></ul>',
      {
        type: "doc",
        content: [
          { type: "paragraph", content: [{ type: "text", text: "Ciao " }, { type: "text", text: "forte", marks: [{ type: "bold" }] }, { type: "text", text: " " }, mention("f1", "Cliente")] },
          { type: "heading", attrs: { level: 3 } },
          { type: "paragraph", content: [{ type: "text", text: "altro" }] },
        ],
      },
    ],
    [
      "a stored tree whose text holds both angle brackets stays a tree",
      JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "a < b > c <p>" }] }] }),
      { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "a < b > c <p>" }] }] },
    ],
    ["plain text with angle brackets but no markup is text", "a < b > c", { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "a < b > c" }] }] }],
    ["JSON that is neither a tree nor a block list is text", "42", { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "42" }] }] }],
    ["a missing prompt is empty", null, { type: "doc", content: [{ type: "paragraph" }] }],
    ["HTML without blocks is one paragraph", '<span data-type="mention" data-id="f2">y</span>', { type: "doc", content: [{ type: "paragraph", content: [mention("f2")] }] }],
  ])("%s", (_, stored, expected) => {
    expect(promtFromDb(stored)).toEqual(expected);
  });

  test("text form and mentioned ids", () => {
    const doc = promtFromDb(JSON.stringify({ type: "doc", content: [
      { type: "paragraph", content: [{ type: "text", text: "Per " }, mention("f1", "Cliente"), { type: "text", text: " e " }, mention("f1", "Cliente")] },
      { type: "heading", attrs: { level: 4 }, content: [mention("f2", "Anno")] },
    ] }));
    expect(promptText(doc)).toBe("Per @@Cliente@@ e @@Cliente@@\n@@Anno@@");
    expect(mentionedIds(doc)).toEqual(["f1", "f2"]);
  });
});
