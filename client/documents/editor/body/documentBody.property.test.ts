import { Editor } from "@tiptap/core";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { hostileAddress, markupProblems } from "../../../core/testing/markupProblems";
import { assertProperty } from "../../../core/testing/property";
import { documentExtensions } from "../schema/documentSchema";
import { prepareBody } from "./documentBody";
import { convertMarkdownToHtml } from "./markdownToHtml";

/** Document bodies as stored: Markdown with hostile addresses and markup, HTML, other JSON values. */
const markdownBody = fc
  .array(
    fc.tuple(
      fc.constantFrom("", "# ", "### ", "> ", "- ", "1. ", "```\n", "---\n", "\n"),
      fc.oneof(
        fc.string({ unit: fc.constantFrom(..."ab *_`~#>-[]()!<>&\"'\\\n\uE000 0".split("")), maxLength: 12 }),
        hostileAddress.map((url) => `[t](${url})`),
        hostileAddress.map((url) => `![p](${url})`),
        fc.constantFrom('<img src=x onerror="alert(1)">', "<script>alert(1)</script>", '<a href="javascript:alert(1)">j</a>', "<iframe src=//evil></iframe>", "`code`"),
      ),
    ),
    { maxLength: 6 },
  )
  .map((parts) => parts.map(([lead, part]) => lead + part).join(""));
const storedBody = fc.oneof({ arbitrary: markdownBody, weight: 6 }, fc.jsonValue({ maxDepth: 2 }), fc.string({ unit: "binary" }));

describe("a stored document body on load", () => {
  it("never throws, and reaches the page with no script, handler, frame or foreign scheme", () => {
    assertProperty(
      fc.property(storedBody, (stored) => {
        const editor = new Editor({ extensions: documentExtensions(), content: prepareBody(stored) });
        const page = document.createElement("div");
        page.innerHTML = editor.getHTML();
        editor.destroy();
        expect(markupProblems(page, ["http:", "https:", "mailto:", "data:"])).toEqual([]);
        for (const image of page.querySelectorAll("img[src^='data:' i]")) expect(image.getAttribute("src")).toMatch(/^data:image\//i);
      }),
      { numRuns: 50 },
    );
  });

  it("keeps the text of a line without Markdown marks as it stands", () => {
    const line = fc.string({ unit: fc.constantFrom(..."ab1 0&<>\"'.,:;\uE000".split("")), maxLength: 16 }).map((text) => `x${text}`);
    assertProperty(
      fc.property(line, (text) => {
        const page = document.createElement("div");
        page.innerHTML = convertMarkdownToHtml(text);
        expect(page.textContent).toBe(text.trim());
      }),
      // A private-use mark of the text once read back as a missing code span ("xundefined").
      { numRuns: 500, examples: [["x\uE0000\uE000"]] },
    );
  });
});
