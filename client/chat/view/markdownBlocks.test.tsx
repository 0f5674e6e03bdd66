import { render } from "@testing-library/react";
import ReactMarkdown from "react-markdown";
import remarkGfm from "remark-gfm";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { assertProperty } from "../../core/testing/property";
import { Markdown } from "./Markdown";
import { markdownBlocks } from "./markdownBlocks";

const samples: [string, string, number][] = [
  ["paragraphs and a heading", "# Title\n\nfirst para\nstill first\n\nsecond para", 3],
  ["fenced code with blank lines", "intro\n\n```\na\n\n\nb\n```\n\nafter", 3],
  ["tilde fence closed only by its own kind", "~~~\n```\n\nx\n~~~\n\nend", 2],
  ["an unclosed fence keeps the rest", "```\ncode\n\nmore code", 1],
  ["indented code", "para\n\n    code line\n\n    more code\n\nend", 2],
  ["loose list with a continuation paragraph", "- a\n\n  more of a\n\n- b\n\nafter", 2],
  ["numbered paragraphs", "1. one\n\n2. two\n\n3. three", 1],
  ["table then text", "| a | b |\n|---|---|\n| 1 | 2 |\n\ntext", 2],
  ["block quotes", "> a\n\n> b", 2],
  ["reference definitions", "[x][r] and [^1]\n\nmore\n\n[r]: https://a.example\n[^1]: note", 1],
  ["raw html comment", "<!-- a\n\nb -->\n\nc", 1],
  ["fence right after a paragraph", "text\n```\nx\n\ny\n```\nz", 1],
];

function html(node: React.ReactNode) {
  const { container, unmount } = render(<>{node}</>);
  const out = container.innerHTML;
  unmount();
  return out;
}

describe("markdown pieces", () => {
  it.each(samples)("%s render as the whole text does", (_name, text, count) => {
    const blocks = markdownBlocks(text);
    expect(blocks.join("\n")).toBe(text);
    expect(blocks.length).toBe(count);
    const whole = html(<ReactMarkdown remarkPlugins={[remarkGfm]}>{text}</ReactMarkdown>);
    const pieces = html(blocks.map((block, i) => <ReactMarkdown key={i} remarkPlugins={[remarkGfm]}>{block}</ReactMarkdown>));
    expect(pieces.replace(/\n/g, "")).toBe(whole.replace(/\n/g, ""));
  });

  it("re-renders only the piece that grew", () => {
    const { container, rerender } = render(<Markdown text={"first\n\nsec"} boxAddress="" />);
    const first = container.querySelector("p");
    rerender(<Markdown text={"first\n\nsecond"} boxAddress="" />);
    expect(container.querySelector("p")).toBe(first);
    expect(container.textContent).toBe("firstsecond");
  });
});

/** Texts of markdown lines of every block kind, blank lines between them where cuts can fall. */
const markdownText = fc
  .array(
    fc.oneof(
      fc.constantFrom("", "", " ", "text", "# h", "h2", "===", "---", "***", "> q", ">", "- a", "* b", "+ c", "1. n", "2) m", "  more", "    code", "\tcode"),
      fc.constantFrom("```", "~~~", "````", "```js", "| a | b |", "|---|---|", "[r]: /x", "[^1]: note", "[^1]", "<div>", "</div>", "<!-- c", "-->", "<pre>", "</pre>", "- [ ] t", "a  ", "[t][r]"),
      fc.string({ unit: fc.constantFrom(..."ab *_`~#>-+|[]()!<>:\\ ".split("")), maxLength: 8 }),
    ),
    { maxLength: 14 },
  )
  .map((lines) => lines.join("\n"));

describe("markdown pieces on generated text", () => {
  it("join back to the text and render as the whole text does", () => {
    assertProperty(
      fc.property(markdownText, (text) => {
        const blocks = markdownBlocks(text);
        expect(blocks.join("\n")).toBe(text);
        const whole = html(<ReactMarkdown remarkPlugins={[remarkGfm]}>{text}</ReactMarkdown>);
        const pieces = html(blocks.map((block, i) => <ReactMarkdown key={i} remarkPlugins={[remarkGfm]}>{block}</ReactMarkdown>));
        expect(pieces.replace(/\n/g, "")).toBe(whole.replace(/\n/g, ""));
      }),
      { numRuns: 150 },
    );
  });
});
