import { render } from "@testing-library/react";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { hostileAddress as address, markupProblems } from "../../core/testing/markupProblems";
import { assertProperty } from "../../core/testing/property";
import { blockedImageHost } from "../../core/ui/imagePolicy";
import { Markdown } from "./Markdown";

const box = "http://10.0.0.7:3000";
const safeSchemes = ["http:", "https:", "mailto:", "xmpp:", "irc:", "ircs:"];

const fragment = fc.oneof(
  fc.string({ unit: fc.constantFrom(..."ab *_`~#>-+|[]()!<>:\\\n".split("")), maxLength: 12 }),
  address.map((url) => `[t](${url})`),
  address.map((url) => `[t](<${url}> "title")`),
  address.map((url) => `![p](${url})`),
  address.map((url) => `<${url}>`),
  address.map((url) => `[r]\n\n[r]: ${url}\n`),
  address.map((url) => `![r]\n\n[r]: ${url}\n`),
  address,
  fc.constantFrom(
    "<script>alert(1)</script>",
    '<img src=x onerror="alert(1)">',
    '<a href="javascript:alert(1)">x</a>',
    "<iframe src=https://evil.example></iframe>",
    "<svg onload=alert(1)>",
    "<style>*{}</style>",
    "www.evil.example/p.png",
    "| a | b |\n|---|---|\n| 1 | 2 |",
    "- [x] done",
    "```html\n<script>x</script>\n```",
    "[^1]\n\n[^1]: note",
  ),
);
const markdown = fc.array(fc.tuple(fc.constantFrom("", "# ", "> ", "- ", "1. ", "    ", "\n", "\n\n"), fragment), { maxLength: 6 }).map((parts) => parts.map(([lead, part]) => lead + part).join(""));

function addressProblems(container: HTMLElement): string[] {
  const problems = markupProblems(container, safeSchemes);
  for (const image of container.querySelectorAll("img")) {
    if (blockedImageHost(image.getAttribute("src") ?? "", box) !== null) problems.push(`<img src="${image.getAttribute("src")}"> loads without a click`);
  }
  for (const link of container.querySelectorAll("a[href]")) {
    const href = link.getAttribute("href")!;
    if (!href.startsWith("#") && link.getAttribute("rel") !== "noopener noreferrer") problems.push(`<a href="${href}"> opens without rel`);
  }
  return problems;
}

describe("rendered answer markdown", () => {
  it("holds no script, handler, frame, foreign scheme or picture that loads without a click", () => {
    assertProperty(
      fc.property(markdown, (text) => {
        const { container, unmount } = render(<Markdown text={text} boxAddress={box} />);
        const problems = addressProblems(container);
        unmount();
        expect(problems).toEqual([]);
      }),
      { numRuns: 100 },
    );
  });
});
