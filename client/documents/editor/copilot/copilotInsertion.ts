// Writes a copilot answer into the page as it streams: a placeholder where the selection was,
// replaced by the first piece, each further piece after the text so far. Whatever happens to the
// request, the page keeps what arrived, and the whole insertion is one undo step.
import type { Editor } from "@tiptap/core";
import type { Transaction } from "@tiptap/pm/state";
import { closeHistory } from "@tiptap/pm/history";

export const copilotPlaceholder = "\u2022\u2022\u2022";

export type CopilotStream = (selectedText: string, onPiece: (piece: string) => void, signal: AbortSignal) => Promise<string>;

export async function generateInto(editor: Editor, stream: CopilotStream, signal: AbortSignal): Promise<void> {
  const { state } = editor;
  const { from, to } = state.selection;
  const selectedText = state.doc.textBetween(from, to, " ");
  let start = from;
  let end = from + copilotPlaceholder.length;
  let arrived = false;
  let first: Transaction | null = null;
  let broken = false;

  const follow = ({ transaction }: { transaction: Transaction }) => {
    if (transaction.getMeta("copilotInsertion")) return;
    start = transaction.mapping.map(start, 1);
    end = transaction.mapping.map(end, -1);
  };

  /** Replaces start..end with `text`; later edits of the same answer join the first undo step. */
  const write = (text: string, replaceFrom: number, replaceTo: number) => {
    if (editor.isDestroyed || broken) return;
    const tr = editor.state.tr;
    try {
      if (text) tr.insertText(text, replaceFrom, replaceTo);
      else tr.delete(replaceFrom, replaceTo);
    } catch (error) {
      broken = true;
      console.error("Copilot text could not be placed:", error);
      return;
    }
    tr.setMeta("copilotInsertion", true);
    if (first) tr.setMeta("appendedTransaction", first);
    else closeHistory(tr);
    first ??= tr;
    editor.view.dispatch(tr);
    start = replaceFrom;
    end = replaceFrom + text.length;
  };

  editor.on("transaction", follow);
  try {
    write(copilotPlaceholder, from, to);
    const result = await stream(
      selectedText,
      (piece) => {
        if (!arrived) {
          arrived = true;
          write(piece, start, end);
        } else {
          const at = end;
          write(piece, at, at);
        }
      },
      signal,
    );
    if (!arrived) write(result, start, end);
  } catch (error) {
    if (!signal.aborted) console.error("Copilot generation failed:", error);
    if (!arrived) write(selectedText, start, end);
  } finally {
    editor.off("transaction", follow);
  }
}
