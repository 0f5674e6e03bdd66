// One open document: the editing surface with its toolbar, automatic saving, the copilot, the
// link cards and the right-click menu.
import type { Editor } from "@tiptap/core";
import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect, useRef, useState } from "react";
import { Link } from "react-router";
import { Settings } from "lucide-react";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { toast } from "../../core/ui/toast";
import { useBoxAddress } from "../appLayer";
import type { EditorRecord } from "../../core/transport/catalogue";
import { chooseBody, prepareBody } from "./body/documentBody";
import { caretScroll } from "./caretVisibility";
import { AIContextMenu, contextMenuEvent, type ContextMenuRequest } from "./copilot/AIContextMenu";
import { commandRangesKey, settledDocument } from "./copilot/commandRanges";
import { useCopilot } from "./copilot/useCopilot";
import { LinkHoverCard } from "./links/LinkHoverCard";
import { blockHtmlWriter } from "./save/blockHtml";
import { pickOpeningText } from "./save/localDrafts";
import { SaveStatusIndicator } from "./save/SaveStatusIndicator";
import { useAutoSave } from "./save/useAutoSave";
import { useDocumentSave } from "./save/useDocumentSave";
import { documentExtensions, editingSurfaceAttributes } from "./schema/documentSchema";
import { EditorToolbar } from "./toolbar/EditorToolbar";
import { imageUploadView } from "./upload/ImageUploadView";
import { guardedImageView } from "./body/GuardedImageView";
import "./editor.css";

export type DocumentRecord = EditorRecord & { data?: unknown; templateContent?: unknown };

export function DocumentEditor({ record }: { record: DocumentRecord }) {
  const documentId = record.id;
  const { boxAddress } = useBoxAddress();
  const [opening] = useState(() => pickOpeningText(documentId, prepareBody(chooseBody(record)), record.updatedAt));
  const { state: saveState, saver } = useAutoSave(documentId, useDocumentSave(documentId), true);
  const [documentHtml] = useState(blockHtmlWriter);
  const savedHtml = (current: Editor) => documentHtml(current.schema, settledDocument(current.state));
  const scroller = useRef<HTMLDivElement>(null);
  const [surface, setSurface] = useState<HTMLElement | null>(null);

  const editor = useEditor(
    {
      extensions: documentExtensions({ imageUploadView, imageView: guardedImageView }),
      content: opening.html,
      editorProps: { attributes: editingSurfaceAttributes },
      shouldRerenderOnTransaction: false,
      onCreate: ({ editor: created }) => {
        saver.adoptInitial(() => savedHtml(created));
        setSurface(created.view.dom);
      },
      // A running copilot command counts as not started yet: a command ending changes what is saved.
      onTransaction: ({ editor: changed, transaction }) => {
        if (transaction.docChanged || transaction.getMeta(commandRangesKey)) saver.change(() => savedHtml(changed));
      },
      onSelectionUpdate: ({ editor: moved }) => {
        const page = scroller.current;
        if (!page) return;
        const box = page.getBoundingClientRect();
        const by = caretScroll(moved.view.coordsAtPos(moved.state.selection.head), { top: box.top, height: box.height }, page.scrollHeight);
        if (by) page.scrollBy({ top: by, behavior: "smooth" });
      },
    },
    [documentId],
  );

  useEffect(() => {
    editor?.commands.useApplianceAddress(boxAddress);
  }, [editor, boxAddress]);

  useEffect(() => {
    if (opening.fromDraft) toast.message("Ripristinate le modifiche non salvate di questo documento");
  }, [opening.fromDraft]);

  const copilot = useCopilot(editor);

  const onContextMenu = (event: React.MouseEvent) => {
    if (!editor || editor.state.selection.empty) return;
    event.preventDefault();
    const { from, to } = editor.state.selection;
    const detail: ContextMenuRequest = { x: event.clientX, y: event.clientY, selectedText: editor.state.doc.textBetween(from, to, " ") };
    window.dispatchEvent(new CustomEvent(contextMenuEvent, { detail }));
  };

  return (
    <ScreenFrame
      title={
        <span key={record.name} className="animate-[fadeIn_300ms_ease-in]">
          {record.name || "Documento senza titolo"}
        </span>
      }
      actions={
        <div className="flex items-center gap-1">
          <SaveStatusIndicator state={saveState} onRetry={() => void saver.saveNow()} />
          <Link to={`/inter/editor/${documentId}/settings`} aria-label="Impostazioni" title="Impostazioni" className="flex size-8 items-center justify-center rounded hover:bg-gray-100">
            <Settings className="size-4" />
          </Link>
        </div>
      }
    >
      <div className="flex h-full flex-col">
        {editor && <EditorToolbar editor={editor} copilot={copilot} />}
        <div ref={scroller} className="min-h-0 flex-1 overflow-auto bg-gray-50" onContextMenu={onContextMenu}>
          <div className="mx-auto my-6 max-w-3xl rounded-lg bg-white px-12 py-10 shadow-sm">
            <EditorContent editor={editor} />
          </div>
        </div>
      </div>
      <LinkHoverCard container={surface} />
      <AIContextMenu run={(command) => void copilot.run(command)} />
    </ScreenFrame>
  );
}
