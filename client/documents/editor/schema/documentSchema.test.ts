import { afterEach, describe, expect, it } from "vitest";
import { Editor } from "@tiptap/core";
import { documentExtensions } from "./documentSchema";
import { rewriteApplianceLink } from "./linkAddressRewrite";

let editor: Editor | undefined;
afterEach(() => editor?.destroy());

const roundTrip = (html: string) => {
  editor = new Editor({ extensions: documentExtensions(), content: html });
  return editor.getHTML();
};

describe("document schema", () => {
  it("lets no script, handler, frame or foreign scheme through", () => {
    const html = roundTrip(
      `<p onclick="alert(1)">a<script>alert(2)</script><img src="x" onerror="alert(3)"><img src="javascript:alert(4)">` +
        `<a href="javascript:alert(5)">j</a><a href="data:text/html,x">d</a><a href="ftp://h/f">f</a></p>` +
        `<iframe src="https://evil"></iframe><style>p{}</style><svg onload="alert(6)"></svg>`,
    );
    expect(html).not.toMatch(/script|onclick|onerror|onload|javascript|iframe|<style|svg|data:text|ftp:|alert/i);
    expect(html).toContain("a");
  });

  it("keeps every kind of content it describes", () => {
    const html = roundTrip(
      `<h4 style="text-align: center">H</h4><blockquote><p>q</p></blockquote>` +
        `<ul data-type="taskList"><li data-type="taskItem" data-checked="true"><p>t</p></li></ul>` +
        `<pre><code>c</code></pre><div data-type="horizontalRule"><hr></div>` +
        `<table><tbody><tr><th><p>h</p></th></tr><tr><td><p>c</p></td></tr></tbody></table>` +
        `<div data-type="image-upload"></div>` +
        `<p><u>u</u><s>s</s><code>i</code><mark data-color="#FEF08A" style="background-color: #FEF08A">m</mark>` +
        `<span style="color: #DC2626">r</span><sup>2</sup><sub>2</sub><img src="data:image/png;base64,AAAA">` +
        `<a href="mailto:a@b.it">m</a><a href="https://e.com">w</a></p>`,
    );
    for (const part of [
      '<h4 style="text-align: center;">',
      "<blockquote>",
      'data-type="taskItem"',
      "<pre><code>c</code></pre>",
      '<div data-type="horizontalRule"><hr></div>',
      "<th",
      '<div data-type="image-upload"></div>',
      "<u>u</u>",
      "<s>s</s>",
      "<code>i</code>",
      'data-color="#FEF08A"',
      "color: rgb(220, 38, 38)",
      "<sup>2</sup>",
      "<sub>2</sub>",
      'src="data:image/png;base64,AAAA"',
      'href="mailto:a@b.it"',
      'target="_blank" rel="noopener noreferrer" href="https://e.com"',
    ])
      expect(html).toContain(part);
  });

  it("points links at the default host name to the appliance in use", () => {
    expect(rewriteApplianceLink("http://localhost:8787/files/a.pdf", "http://10.0.0.2:3000")).toBe("http://10.0.0.2:3000/files/a.pdf");
    expect(rewriteApplianceLink("https://localhost:8787/x", "http://10.0.0.2")).toBe("https://localhost:8787/x");
  });

  it("rewrites every such link of a loaded page, then each one an edit brings", () => {
    const box = "http://10.0.0.2:3000";
    roundTrip(
      '<p><a href="http://localhost:8787/files/a.pdf">a</a> testo</p><ul><li><p><a href="http://localhost:8787/files/b.pdf">b</a></p></li></ul>' +
        '<p><a href="https://localhost:8787/c">c</a> fine</p>',
    );
    editor!.commands.useApplianceAddress(box);
    const loaded = editor!.getHTML();
    expect(loaded).toContain(`href="${box}/files/a.pdf"`);
    expect(loaded).toContain(`href="${box}/files/b.pdf"`);
    expect(loaded).toContain('href="https://localhost:8787/c"');
    editor!.commands.undo();
    expect(editor!.getHTML()).toBe(loaded);

    editor!.commands.insertContentAt(1, '<a href="http://localhost:8787/files/d.pdf">d</a>');
    const end = editor!.state.doc.content.size - 1;
    editor!.chain().setTextSelection({ from: end - 4, to: end }).setLink({ href: "http://localhost:8787/files/e.pdf" }).run();
    const edited = editor!.getHTML();
    expect(edited).toContain(`href="${box}/files/d.pdf"`);
    expect(edited).toContain(`href="${box}/files/e.pdf"`);
  });
});
