import fc from "fast-check";
import { describe, expect, test } from "vitest";
import { assertProperty } from "../../core/testing/property";
import { mentionedIds, promptText, promtFromDb, type PromptDoc } from "./promptFormat";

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

const markArb = fc.oneof(fc.constantFrom({ type: "bold" }, { type: "italic" }), fc.record({ type: fc.constant("link"), attrs: fc.record({ href: fc.webUrl(), target: fc.constant("_blank") }) }));
const inlineArb = fc.oneof(
  fc.record({ type: fc.constant("text"), text: fc.string({ minLength: 1, maxLength: 6 }), marks: fc.array(markArb, { minLength: 1, maxLength: 2 }) }, { requiredKeys: ["type", "text"] }),
  fc.record({ id: fc.string({ maxLength: 4 }), label: fc.string({ maxLength: 4 }) }).map(({ id, label }) => mention(id, label)),
);
const blockArb = fc.oneof(
  fc.array(inlineArb, { maxLength: 3 }).map((content) => (content.length ? { type: "paragraph", content } : { type: "paragraph" })),
  fc.tuple(fc.constantFrom(3, 4), fc.array(inlineArb, { minLength: 1, maxLength: 3 })).map(([level, content]) => ({ type: "heading", attrs: { level }, content })),
);
/** Trees the prompt editor writes. */
const promptDoc = fc.array(blockArb, { minLength: 1, maxLength: 4 }).map((content) => ({ type: "doc", content }) as PromptDoc);

/** Trees as a store could hold them: the editor's nodes next to missing, mistyped and unknown ones. */
const damagedDoc = (() => {
  const junk = fc.jsonValue({ maxDepth: 1 });
  const inline = fc.oneof(
    inlineArb,
    fc.record({ type: fc.constant("text"), text: fc.oneof(fc.constant(""), junk), marks: fc.oneof(junk, fc.array(junk)) }, { requiredKeys: ["type"] }),
    fc.record({ type: fc.constant("mention"), attrs: fc.oneof(junk, fc.record({ id: junk, label: junk }, { requiredKeys: [] })) }, { requiredKeys: ["type"] }),
    junk,
  );
  const block = fc.oneof(
    blockArb,
    fc.record({ type: fc.oneof(fc.constantFrom("paragraph", "heading", "bulletList"), junk), attrs: fc.oneof(fc.record({ level: fc.integer({ min: 0, max: 6 }) }), junk), content: fc.oneof(fc.array(inline, { maxLength: 3 }), junk) }, { requiredKeys: [] }),
    junk,
  );
  return fc.record({ type: fc.constant("doc"), content: fc.oneof(fc.array(block, { maxLength: 4 }), junk) }, { requiredKeys: ["type"] });
})();

function expectPromptDoc(doc: PromptDoc): void {
  expect(doc.type).toBe("doc");
  expect(Array.isArray(doc.content)).toBe(true);
  for (const block of doc.content) {
    expect(["paragraph", "heading"]).toContain(block.type);
    if (block.type === "heading") expect([3, 4]).toContain(block.attrs?.level);
    for (const node of block.content ?? []) {
      if (node.type === "text") {
        expect(typeof node.text === "string" && node.text !== "").toBe(true);
        for (const mark of node.marks ?? []) expect(typeof mark.type).toBe("string");
      } else {
        expect(node.type).toBe("mention");
        expect([typeof node.attrs.id, typeof node.attrs.label]).toEqual(["string", "string"]);
      }
    }
  }
  expect(typeof promptText(doc)).toBe("string");
  expect(mentionedIds(doc).every((id) => typeof id === "string")).toBe(true);
}

describe("stored prompts on arbitrary input", () => {
  const stored = fc.oneof(
    damagedDoc,
    damagedDoc.map((doc) => JSON.stringify(doc)),
    fc.array(fc.record({ type: fc.constantFrom("paragraph", "quote"), children: fc.array(fc.oneof(fc.record({ type: fc.constant("mention"), value: fc.jsonValue({ maxDepth: 0 }) }), fc.record({ text: fc.jsonValue({ maxDepth: 0 }) }), fc.jsonValue({ maxDepth: 1 })), { maxLength: 3 }) }, { requiredKeys: ["type"] })).map((list) => JSON.stringify(list)),
    fc.constantFrom("<p>a<b>b</b></p>", '<span data-type="mention">x</span>', "<h3>", "<div><p>x</p></div>", "a < b"),
    fc.string(),
    fc.jsonValue({ maxDepth: 2 }),
  );

  test("never throws and always yields a tree the editor and the text form can read", () => {
    assertProperty(
      fc.property(stored, (value) => expectPromptDoc(promtFromDb(value))),
      {
        numRuns: 500,
        // Once a block list with a missing child threw, and malformed trees were handed over as they stood.
        examples: [['[{"type":"paragraph","children":[null]}]'], ['[{"type":"paragraph","children":"x"}]'], ['{"type":"doc","content":"x"}'], ['{"type":"doc","content":[null]}'], [{ type: "doc", content: [{ type: "paragraph", content: [{ type: "mention", attrs: null }] }] }]],
      },
    );
  });

  test("reads every tree the editor writes back from its JSON text unchanged", () => {
    assertProperty(
      fc.property(promptDoc, (doc) => {
        expect(promtFromDb(JSON.stringify(doc))).toEqual(doc);
      }),
    );
  });

  test("keeps plain text as it stands", () => {
    const plain = fc.string({ unit: fc.constantFrom(..."ab 1<>&@\n{}[]\"".split("")), maxLength: 16 }).filter((text) => {
      let parsed: unknown;
      try {
        parsed = JSON.parse(text);
      } catch {
        parsed = undefined;
      }
      const markup = new DOMParser().parseFromString(text, "text/html").body.children.length > 0;
      return text.trim() !== "" && !Array.isArray(parsed) && !markup;
    });
    assertProperty(
      fc.property(plain, (text) => {
        expect(promptText(promtFromDb(text))).toBe(text);
      }),
    );
  });
});
