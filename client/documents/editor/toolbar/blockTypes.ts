// The block types the "Turn Into" list offers, how each is recognised and how it is applied.
import type { ChainedCommands, Editor } from "@tiptap/core";

export type BlockType = { label: string; isActive: (editor: Editor) => boolean; apply: (chain: ChainedCommands) => ChainedCommands };

const heading = (level: 1 | 2 | 3): BlockType => ({
  label: `Heading ${level}`,
  isActive: (editor) => editor.isActive("heading", { level }),
  apply: (chain) => chain.setHeading({ level }),
});

const text: BlockType = { label: "Text", isActive: () => true, apply: (chain) => chain.setParagraph() };

/** In the order the current type is looked for; "Text" when none applies. */
const recognised: BlockType[] = [
  heading(1),
  heading(2),
  heading(3),
  { label: "Bulleted list", isActive: (e) => e.isActive("bulletList"), apply: (c) => c.toggleBulletList() },
  { label: "Numbered list", isActive: (e) => e.isActive("orderedList"), apply: (c) => c.toggleOrderedList() },
  { label: "To-do list", isActive: (e) => e.isActive("taskList"), apply: (c) => c.toggleTaskList() },
  { label: "Blockquote", isActive: (e) => e.isActive("blockquote"), apply: (c) => c.toggleBlockquote() },
  { label: "Code block", isActive: (e) => e.isActive("codeBlock"), apply: (c) => c.toggleCodeBlock() },
];

export const blockTypes: BlockType[] = [text, ...recognised];

export const currentBlockType = (editor: Editor): string => recognised.find((type) => type.isActive(editor))?.label ?? "Text";
