import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import {
  AlignCenter,
  AlignJustify,
  AlignLeft,
  AlignRight,
  Bold,
  Code,
  ImagePlus,
  Italic,
  Link2,
  Link2Off,
  Minus,
  MoreHorizontal,
  Redo2,
  Strikethrough,
  Table,
  Underline,
  Undo2,
} from "lucide-react";
import { AIToolbarButton } from "../copilot/AIToolbarButton";
import type { CopilotCommand } from "../copilot/useCopilot";
import { currentBlockType } from "./blockTypes";
import { ColorPicker } from "./ColorPicker";
import { editLink, insertImage } from "./linkCommands";
import { TextTypeDropdown } from "./TextTypeDropdown";
import { Separator, ToolbarButton } from "./ToolbarButton";

type Copilot = { running: boolean; run: (command: CopilotCommand) => void; generateContent: (prompt: string) => Promise<void>; stop: () => void };

const marks = [
  { name: "bold", label: "Bold (Ctrl+B)", Icon: Bold, toggle: (e: Editor) => e.chain().focus().toggleBold().run() },
  { name: "italic", label: "Italic (Ctrl+I)", Icon: Italic, toggle: (e: Editor) => e.chain().focus().toggleItalic().run() },
  { name: "underline", label: "Underline (Ctrl+U)", Icon: Underline, toggle: (e: Editor) => e.chain().focus().toggleUnderline().run() },
  { name: "strike", label: "Strikethrough", Icon: Strikethrough, toggle: (e: Editor) => e.chain().focus().toggleStrike().run() },
  { name: "code", label: "Inline Code", Icon: Code, toggle: (e: Editor) => e.chain().focus().toggleCode().run() },
] as const;

const alignments = [
  { value: "left", label: "Align Left", Icon: AlignLeft },
  { value: "center", label: "Align Center", Icon: AlignCenter },
  { value: "right", label: "Align Right", Icon: AlignRight },
  { value: "justify", label: "Justify", Icon: AlignJustify },
] as const;

export function EditorToolbar({ editor, copilot }: { editor: Editor; copilot: Copilot }) {
  const state = useEditorState({
    editor,
    selector: ({ editor: e }) => ({
      canUndo: e.can().undo(),
      canRedo: e.can().redo(),
      blockType: currentBlockType(e),
      marks: marks.map((mark) => e.isActive(mark.name)),
      inLink: e.isActive("link"),
      align: alignments.find((a) => e.isActive({ textAlign: a.value }))?.value,
      hasSelection: !e.state.selection.empty,
    }),
  });
  return (
    <div role="toolbar" aria-label="Formatting" className="flex flex-wrap items-center gap-0.5 border-b border-gray-100 bg-white px-3 py-1.5">
      <ToolbarButton label="Undo (Ctrl+Z)" disabled={!state.canUndo} onClick={() => editor.chain().focus().undo().run()}>
        <Undo2 className="size-4" />
      </ToolbarButton>
      <ToolbarButton label="Redo (Ctrl+Shift+Z)" disabled={!state.canRedo} onClick={() => editor.chain().focus().redo().run()}>
        <Redo2 className="size-4" />
      </ToolbarButton>
      <Separator />
      <TextTypeDropdown editor={editor} current={state.blockType} />
      <Separator />
      {marks.map(({ name, label, Icon, toggle }, i) => (
        <ToolbarButton key={name} label={label} active={state.marks[i]} onClick={() => toggle(editor)}>
          <Icon className="size-4" />
        </ToolbarButton>
      ))}
      <Separator />
      <ColorPicker editor={editor} />
      <AIToolbarButton hasSelection={state.hasSelection} {...copilot} />
      <Separator />
      <ToolbarButton label="Add Link" active={state.inLink} onClick={() => editLink(editor)}>
        <Link2 className="size-4" />
      </ToolbarButton>
      <ToolbarButton label="Remove Link" disabled={!state.inLink} onClick={() => editor.chain().focus().extendMarkRange("link").unsetLink().run()}>
        <Link2Off className="size-4" />
      </ToolbarButton>
      <Separator />
      {alignments.map(({ value, label, Icon }) => (
        <ToolbarButton key={value} label={label} active={state.align === value} onClick={() => editor.chain().focus().setTextAlign(value).run()}>
          <Icon className="size-4" />
        </ToolbarButton>
      ))}
      <Separator />
      <ToolbarButton label="Insert Image" onClick={() => insertImage(editor)}>
        <ImagePlus className="size-4" />
      </ToolbarButton>
      <ToolbarButton label="Insert Table" onClick={() => editor.chain().focus().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run()}>
        <Table className="size-4" />
      </ToolbarButton>
      <ToolbarButton label="Horizontal Rule" onClick={() => editor.chain().focus().setHorizontalRule().run()}>
        <Minus className="size-4" />
      </ToolbarButton>
      <span className="flex-1" />
      <ToolbarButton label="More Options">
        <MoreHorizontal className="size-4" />
      </ToolbarButton>
    </div>
  );
}
