import { render } from "@testing-library/react";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { assertProperty } from "../../core/testing/property";
import { blockedImageHost } from "../../core/ui/imagePolicy";
import { Markdown } from "./Markdown";

const box = "http://10.0.0.7:3000";
const safeSchemes = ["http:", "https:", "mailto:", "xmpp:", "irc:", "ircs:"];

/** Addresses as answers carry them: every scheme trick next to the addresses that are allowed. */
const address = fc
  .tuple(
    fc.constantFrom(
      "javascript:",
      "JaVaScRiPt:",
      " javascript:",
      "java\tscript:",
      "jav&#x61;script:",
      "javascript&colon;",
      "vbscript:",
      "data:text/html,",
      "data:image/png;base64,",
      "file:///",
      "blob:http://a/",
      "http://",
      "https://",
      "//",
      "/\\",
      "\\\\",
      "httpfile://",
      "mailto:",
      "http://localhost:8787",
      "http://10.0.0.7:3000/",
      "/",
      "#",
      "",
    ),
    fc.string({ unit: fc.constantFrom(..."ab.:/@%?#&=;<>\"' \t()\\x".split("")), maxLength: 10 }),
  )
  .map(([scheme, rest]) => scheme + rest);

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

/** The scheme an address opens with; one that does not parse counts by its leading "name:". */
function schemeOf(address: string): string {
  try {
    return new URL(address, window.location.href).protocol;
  } catch {
    return /^\s*([a-z][a-z0-9+.-]*:)/i.exec(address)?.[1].toLowerCase() ?? "http:";
  }
}

function addressProblems(container: HTMLElement): string[] {
  const problems: string[] = [];
  for (const element of container.querySelectorAll("*")) {
    const tag = element.tagName.toLowerCase();
    if (["script", "iframe", "object", "embed", "style", "form", "link", "meta", "base"].includes(tag)) problems.push(`<${tag}>`);
    for (const { name, value } of element.attributes) {
      if (name.startsWith("on")) problems.push(`${tag} ${name}`);
      if (name !== "href" && name !== "src") continue;
      if (!safeSchemes.includes(schemeOf(value))) problems.push(`${tag} ${name}="${value}"`);
    }
    if (tag === "img" && blockedImageHost(element.getAttribute("src") ?? "", box) !== null) problems.push(`<img src="${element.getAttribute("src")}"> loads without a click`);
    if (tag === "a" && element.hasAttribute("href") && !element.getAttribute("href")!.startsWith("#") && element.getAttribute("rel") !== "noopener noreferrer") {
      problems.push(`<a href="${element.getAttribute("href")}"> opens without rel`);
    }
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
