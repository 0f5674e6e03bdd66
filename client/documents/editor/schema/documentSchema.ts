// Every node, mark and attribute a document may hold. HTML from the appliance or the clipboard
// is parsed through this schema: whatever it does not describe never reaches the page.
import type { AnyExtension, NodeViewRenderer } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { HorizontalRule } from "@tiptap/extension-horizontal-rule";
import { Image, type ImageOptions } from "@tiptap/extension-image";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import { TableKit } from "@tiptap/extension-table";
import { Highlight } from "@tiptap/extension-highlight";
import { Color, TextStyle } from "@tiptap/extension-text-style";
import { TextAlign } from "@tiptap/extension-text-align";
import { Typography } from "@tiptap/extension-typography";
import { Subscript } from "@tiptap/extension-subscript";
import { Superscript } from "@tiptap/extension-superscript";
import { Placeholder } from "@tiptap/extensions";
import { isAllowedImage, isAllowedLink } from "./safeAddresses";
import { ImageUploadNode, type ImageUploadView } from "./imageUploadNode";
import { LinkAddressRewrite } from "./linkAddressRewrite";
import { CopilotCommandRanges } from "../copilot/commandRanges";

const DividerRule = HorizontalRule.extend({
  parseHTML: () => [{ tag: 'div[data-type="horizontalRule"]' }, { tag: "hr" }],
  renderHTML: ({ HTMLAttributes }) => ["div", { "data-type": "horizontalRule" }, ["hr", HTMLAttributes]],
});

const SafeImage = Image.extend<ImageOptions & { view?: NodeViewRenderer }>({
  addOptions() {
    return { ...(this.parent?.() as ImageOptions), view: undefined };
  },
  addNodeView() {
    return this.options.view ?? null;
  },
  parseHTML: () => [{ tag: "img[src]", getAttrs: (element) => (isAllowedImage(element.getAttribute("src")) ? null : false) }],
}).configure({ inline: true, allowBase64: true });

export type SchemaOptions = {
  /** Draws the image-upload block; absent where nothing is drawn (tests, HTML conversion). */
  imageUploadView?: ImageUploadView;
  /** Draws pictures; absent where nothing is drawn. */
  imageView?: NodeViewRenderer;
};

export function documentExtensions({ imageUploadView, imageView }: SchemaOptions = {}): AnyExtension[] {
  return [
    StarterKit.configure({
      horizontalRule: false,
      link: {
        openOnClick: false,
        autolink: true,
        linkOnPaste: true,
        defaultProtocol: "https",
        protocols: ["http", "https", "mailto"],
        isAllowedUri: (url) => isAllowedLink(url),
        shouldAutoLink: (url) => isAllowedLink(url) || /^[\w.-]+\.[a-z]{2,}/i.test(url),
        HTMLAttributes: { target: "_blank", rel: "noopener noreferrer" },
      },
    }),
    DividerRule,
    SafeImage.configure({ view: imageView }),
    TaskList,
    TaskItem.configure({ nested: true }),
    TableKit.configure({ table: { resizable: true } }),
    Highlight.configure({ multicolor: true }),
    TextStyle,
    Color,
    TextAlign.configure({ types: ["heading", "paragraph"], alignments: ["left", "center", "right", "justify"] }),
    Typography,
    Superscript,
    Subscript,
    Placeholder.configure({ placeholder: "Inizia a scrivere qui..." }),
    ImageUploadNode.configure({ view: imageUploadView }),
    LinkAddressRewrite,
    CopilotCommandRanges,
  ];
}

export const editingSurfaceAttributes = {
  autocomplete: "off",
  autocorrect: "off",
  autocapitalize: "off",
  spellcheck: "false",
  "aria-label": "Main content area, start typing to enter text.",
  class: "document-page",
};
