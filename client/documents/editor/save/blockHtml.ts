// The document's HTML, made block by block: ProseMirror keeps unchanged blocks as the same
// objects from one edit to the next, so a long document only serialises what changed since the
// last save.
import type { Editor } from "@tiptap/core";
import { DOMSerializer, type Node as ProseMirrorNode } from "@tiptap/pm/model";

export function blockHtmlWriter(): (editor: Editor) => string {
  const known = new WeakMap<ProseMirrorNode, string>();
  let serializer: DOMSerializer | null = null;
  return (editor) => {
    serializer ??= DOMSerializer.fromSchema(editor.schema);
    const parts: string[] = [];
    editor.state.doc.forEach((block) => {
      let html = known.get(block);
      if (html === undefined) {
        const holder = document.createElement("div");
        holder.appendChild(serializer!.serializeNode(block));
        html = holder.innerHTML;
        known.set(block, html);
      }
      parts.push(html);
    });
    return parts.join("");
  };
}
