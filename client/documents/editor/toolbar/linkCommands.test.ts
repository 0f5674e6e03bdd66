import { afterEach, describe, expect, it, vi } from "vitest";
import { Editor } from "@tiptap/core";
import { documentExtensions } from "../schema/documentSchema";
import { insertImage, refusedImageAddress } from "./linkCommands";

let editor: Editor;
afterEach(() => editor.destroy());

describe("Insert Image", () => {
  it.each([
    ["https://x.it/a.png", true],
    ["  http://x.it/a.png ", true],
    ["data:image/png;base64,AAAA", true],
    ["file:///etc/passwd", false],
    ["javascript:alert(1)", false],
    ["data:text/html,<b>x</b>", false],
    ["//x.it/a.png", false],
  ])("%s is inserted: %s, and only what a reload keeps", (address, accepted) => {
    editor = new Editor({ extensions: documentExtensions(), content: "<p>a</p>" });
    const refuse = vi.fn();
    insertImage(editor, () => address, refuse);
    const html = editor.getHTML();
    expect(html.includes("<img")).toBe(accepted);
    expect(refuse).toHaveBeenCalledTimes(accepted ? 0 : 1);
    if (!accepted) expect(refuse).toHaveBeenCalledWith(refusedImageAddress);
    const reloaded = new Editor({ extensions: documentExtensions(), content: html });
    expect(reloaded.getHTML()).toBe(html);
    reloaded.destroy();
  });
});
