// The document's HTML, made block by block: ProseMirror keeps unchanged blocks as the same
// objects from one edit to the next, so a long document only serialises what changed since the
// last save.
import { DOMSerializer, type Node as ProseMirrorNode, type Schema } from "@tiptap/pm/model";

export function blockHtmlWriter(): (schema: Schema, doc: ProseMirrorNode) => string {
  const known = new WeakMap<ProseMirrorNode, string>();
  let serializer: DOMSerializer | null = null;
  return (schema, doc) => {
    serializer ??= DOMSerializer.fromSchema(schema);
    const parts: string[] = [];
    doc.forEach((block) => {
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
