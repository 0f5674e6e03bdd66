// The image-upload block: an atomic drop zone that becomes pictures once its files are uploaded.
// It only comes from loaded or pasted content.
import { Node, mergeAttributes } from "@tiptap/core";
import type { NodeViewRenderer } from "@tiptap/core";
import { NodeSelection } from "@tiptap/pm/state";

/** Sent to the editing surface, with the block's position, to open its file chooser. */
export const openChooserEvent = "image-upload-open";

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
  addKeyboardShortcuts() {
    return {
      Enter: ({ editor }) => {
        const { selection } = editor.state;
        if (!(selection instanceof NodeSelection) || selection.node.type.name !== this.name) return false;
        editor.view.dom.dispatchEvent(new CustomEvent(openChooserEvent, { detail: selection.from }));
        return true;
      },
    };
  },
  addNodeView() {
    return this.options.view ?? null;
  },
});
