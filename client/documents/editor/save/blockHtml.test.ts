import { afterEach, describe, expect, it } from "vitest";
import { Editor } from "@tiptap/core";
import { documentExtensions } from "../schema/documentSchema";
import { blockHtmlWriter } from "./blockHtml";

let editor: Editor;
afterEach(() => editor.destroy());

describe("block-by-block HTML", () => {
  it("is the editor's own HTML, also after edits to some blocks", () => {
    editor = new Editor({
      extensions: documentExtensions(),
      content:
        '<h2 style="text-align: center">T</h2><p>a <strong>b</strong> <a href="https://e.com">l</a></p><ul><li><p>x</p></li></ul>' +
        '<table><tbody><tr><th><p>h</p></th></tr></tbody></table><div data-type="horizontalRule"><hr></div><p>fine</p>',
    });
    const write = blockHtmlWriter();
    expect(write(editor.schema, editor.state.doc)).toBe(editor.getHTML());
    editor.commands.setTextSelection(4);
    editor.commands.insertContent("nuovo ");
    editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    editor.commands.toggleItalic();
    editor.commands.insertContent("ultimo");
    expect(write(editor.schema, editor.state.doc)).toBe(editor.getHTML());
  });
});
