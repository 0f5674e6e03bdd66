// Mounts the document editor (schema, toolbar, automatic saving) on a generated document of
// `?pages=N` pages, then records, for key presses typed by the driver, the time from the key to
// the next frame, and every long task; `?copilot=1` streams a copilot answer at 50 tokens/s instead.
import { EditorContent, useEditor } from "@tiptap/react";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { generateInto } from "../../client/documents/editor/copilot/copilotInsertion";
import { AutoSaver } from "../../client/documents/editor/save/autoSaver";
import { blockHtmlWriter } from "../../client/documents/editor/save/blockHtml";
import { documentExtensions, editingSurfaceAttributes } from "../../client/documents/editor/schema/documentSchema";
import { EditorToolbar } from "../../client/documents/editor/toolbar/EditorToolbar";
import "../../client/index.css";
import "../../client/documents/editor/editor.css";

const params = new URLSearchParams(location.search);
const pages = Number(params.get("pages") ?? 1);

/** About 500 words a page: a heading, paragraphs, a list, and a table every fourth page. */
function documentHtml(count: number): string {
  const words = (n: number, seed: number) => Array.from({ length: n }, (_, i) => `parola${(seed + i) % 997}`).join(" ");
  const parts: string[] = [];
  for (let page = 0; page < count; page++) {
    parts.push(`<h2>Capitolo ${page + 1}</h2>`);
    for (let p = 0; p < 4; p++) parts.push(`<p>${words(100, page * 7 + p)} <strong>grassetto</strong> <a href="https://example.com/${page}">fonte</a>.</p>`);
    parts.push(`<ul>${Array.from({ length: 5 }, (_, i) => `<li><p>${words(12, page + i)}</p></li>`).join("")}</ul>`);
    if (page % 4 === 3) parts.push(`<table><tbody>${Array.from({ length: 4 }, (_, r) => `<tr>${Array.from({ length: 3 }, (_, c) => `<td><p>${words(4, r * 3 + c)}</p></td>`).join("")}</tr>`).join("")}</tbody></table>`);
  }
  return parts.join("");
}

const saves: number[] = [];
const saver = new AutoSaver({
  save: async (html) => {
    saves.push(html.length);
    await new Promise((resolve) => setTimeout(resolve, 30));
  },
  onState: () => undefined,
});
saver.setEnabled(true);

const copilot = { running: false, run: () => undefined, generateContent: async () => undefined, stop: () => undefined };

function Bench() {
  const [content] = useState(() => documentHtml(pages));
  const [html] = useState(blockHtmlWriter);
  const editor = useEditor({
    extensions: documentExtensions(),
    content,
    editorProps: { attributes: editingSurfaceAttributes },
    shouldRerenderOnTransaction: false,
    onCreate: ({ editor: created }) => {
      saver.adoptInitial(() => html(created));
      (window as unknown as { benchEditor: unknown }).benchEditor = created;
    },
    onUpdate: ({ editor: changed }) => saver.change(() => html(changed)),
  });
  return (
    <div className="flex h-full flex-col">
      {editor && <EditorToolbar editor={editor} copilot={copilot} />}
      <div className="min-h-0 flex-1 overflow-auto">
        <EditorContent editor={editor} />
      </div>
    </div>
  );
}

const longTasks: PerformanceEntry[] = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });
const frames: number[] = [];
let started = 0;

window.addEventListener(
  "keydown",
  (event) => {
    const pressed = event.timeStamp;
    requestAnimationFrame(() => frames.push(performance.now() - pressed));
  },
  true,
);

type Bench = { start: () => void; finish: () => unknown; streamCopilot: (tokens: number) => Promise<void> };
(window as unknown as { bench: Bench }).bench = {
  start: () => {
    started = performance.now();
  },
  finish: () => {
    const sorted = [...frames].sort((a, b) => a - b);
    const tasks = longTasks.filter((task) => task.startTime >= started);
    return {
      keys: sorted.length,
      medianFrameMs: sorted[Math.floor(sorted.length / 2)] ?? 0,
      longestTaskMs: Math.max(0, ...tasks.map((task) => task.duration)),
      longTasks: tasks.length,
      saves: saves.length,
    };
  },
  streamCopilot: async (tokens) => {
    const editor = (window as unknown as { benchEditor: Parameters<typeof generateInto>[0] }).benchEditor;
    const middle = Math.floor(editor.state.doc.content.size / 2);
    editor.commands.setTextSelection(middle);
    editor.commands.scrollIntoView();
    await new Promise((resolve) => setTimeout(resolve, 1500));
    started = performance.now();
    await generateInto(
      editor,
      async (_selected, onPiece) => {
        let text = "";
        for (let i = 0; i < tokens; i++) {
          await new Promise((resolve) => setTimeout(resolve, 20));
          const piece = ` token${i}`;
          text += piece;
          onPiece(piece);
        }
        return text;
      },
      new AbortController().signal,
    );
  },
};

createRoot(document.getElementById("root")!).render(<Bench />);
