import { describe, expect, it } from "vitest";
import { chooseBody, loadFailureHtml, prepareBody } from "./documentBody";
import { convertMarkdownToHtml } from "./markdownToHtml";

describe("document body on load", () => {
  it.each([
    ["data first", { data: "<p>d</p>", templateContent: "t" }, "<p>d</p>"],
    ["template when data is empty", { data: "", templateContent: "t" }, "t"],
    ["nothing", { data: null, templateContent: undefined }, ""],
  ])("chooses %s", (_, record, body) => expect(chooseBody(record)).toBe(body));

  const cyclic: Record<string, unknown> = {};
  cyclic.self = cyclic;

  it.each([
    ["HTML unchanged", "  <h1>T</h1><p>x</p>", "  <h1>T</h1><p>x</p>"],
    ["tag-like text taken as HTML", "Vedi <b>qui</b>", "Vedi <b>qui</b>"],
    ["Markdown converted", "## Titolo\n\n1. uno\n2. due", "<h2>Titolo</h2>\n<ul><li>uno</li><li>due</li></ul>"],
    ["a comparison is not a tag", "a < b and c > d", "<p>a &lt; b and c &gt; d</p>"],
    ["empty", "", "<p></p>"],
    ["a number as text", 42, "<p>42</p>"],
    ["an object as text", { a: 1 }, '<p>{&quot;a&quot;:1}</p>'],
    ["a failure", cyclic, loadFailureHtml],
  ])("%s", (_, value, html) => expect(prepareBody(value)).toBe(html));
});

describe("convertMarkdownToHtml", () => {
  it.each([
    ["non-string", 7, "<p></p>"],
    ["blank lines only", "\n\n", "<p></p>"],
    ["headings 1 to 6", "# a\n###### f", "<h1>a</h1>\n<h6>f</h6>"],
    ["seven # is a paragraph", "####### x", "<p>####### x</p>"],
    ["mixed list markers in one list", "* a\n- b\n3. c", "<ul><li>a</li><li>b</li><li>c</li></ul>"],
    ["quote and rule", "> q\n---", "<blockquote>q</blockquote>\n<hr>"],
    ["fenced code kept verbatim", "```js\n# not a heading\n\n  x = 1\n```", '<pre><code class="language-js"># not a heading\n\n  x = 1</code></pre>'],
    ["inline marks", "**b** *i* __B__ _I_ ~~s~~ `**c**`", "<p><strong>b</strong> <em>i</em> <strong>B</strong> <em>I</em> <s>s</s> <code>**c**</code></p>"],
    ["image and link", "![alt](http://x/p.png) [t](https://e.com)", '<p><img src="http://x/p.png" alt="alt"> <a href="https://e.com">t</a></p>'],
    ["markup in text is escaped", "5 * 3 & <x", "<p>5 * 3 &amp; &lt;x</p>"],
    ["private-use marks in text stay text next to code", "`a` \uE0000\uE000 `b`", "<p><code>a</code> \uE0000\uE000 <code>b</code></p>"],
  ])("%s", (_, markdown, html) => expect(convertMarkdownToHtml(markdown)).toBe(html));
});
