// The image-upload block: an atomic drop zone that becomes pictures once its files are uploaded.
// It only comes from loaded or pasted content.
import { Node, mergeAttributes } from "@tiptap/core";
import type { NodeViewRenderer } from "@tiptap/core";

export type ImageUploadView = NodeViewRenderer;

export const ImageUploadNode = Node.create<{ view?: ImageUploadView }>({
  name: "imageUpload",
  group: "block",
  atom: true,
  draggable: true,
  selectable: true,
  addOptions: () => ({ view: undefined }),
  parseHTML: () => [{ tag: 'div[data-type="image-upload"]' }],
  renderHTML: ({ HTMLAttributes }) => ["div", mergeAttributes({ "data-type": "image-upload" }, HTMLAttributes)],
  addNodeView() {
    return this.options.view ?? null;
  },
});
