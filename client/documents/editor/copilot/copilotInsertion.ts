// Writes a copilot answer into the page as it streams: a placeholder where the selection was,
// replaced by the first piece, each further piece after the text so far. A failure or an empty
// answer puts the original content back exactly; a stop keeps what arrived. While it streams the
// command stays out of the undo history; once it ends, its whole change becomes one undo step of
// its own (commandHistory.ts).
import type { Editor } from "@tiptap/core";
import type { Transaction } from "@tiptap/pm/state";
import { redoAsOneStep } from "./commandHistory";
import { commandRangesKey, overlapsRunning, restoreOriginal, runningCommands, startedCommand, type CommandMeta, type RunningCommand } from "./commandRanges";

export const copilotPlaceholder = "\u2022\u2022\u2022";

export type CopilotStream = (selectedText: string, onPiece: (piece: string) => void, signal: AbortSignal) => Promise<string>;

/**
 * How a command ended: written; stopped by the user; its text removed while it ran; refused
 * because another command is writing there; failed or answered nothing (the original is back).
 */
export type CopilotOutcome = { kind: "written" | "stopped" | "lost" | "busy" | "empty" } | { kind: "failed"; reason: string };

let lastCommandId = 0;

export async function generateInto(editor: Editor, stream: CopilotStream, signal: AbortSignal): Promise<CopilotOutcome> {
  const { state } = editor;
  const { from, to } = state.selection;
  if (overlapsRunning(state, from, to)) return { kind: "busy" };
  const selectedText = state.doc.textBetween(from, to, " ");
  const id = ++lastCommandId;

  /** Dispatches one step of this command, kept out of the undo history. */
  const send = (tr: Transaction, command: RunningCommand | null) => {
    tr.setMeta(commandRangesKey, { id, command } satisfies CommandMeta);
    tr.setMeta("addToHistory", false);
    editor.view.dispatch(tr);
  };
  const current = () => (editor.isDestroyed ? undefined : runningCommands(editor.state).get(id));

  const placing = state.tr.replaceSelectionWith(state.schema.text(copilotPlaceholder), true);
  const end = placing.selection.from;
  const text = { from: end - copilotPlaceholder.length, to: end };
  if (placing.doc.textBetween(text.from, text.to) !== copilotPlaceholder) {
    console.error("Copilot: no place for the answer at the selection");
    return { kind: "busy" };
  }
  send(placing, startedCommand(state.doc, placing.doc, text));

  // A command whose text the user removed stops its request.
  const own = new AbortController();
  const stop = () => own.abort();
  signal.addEventListener("abort", stop);

  /** Replaces the command's text (or appends to it) with `piece`; false once the command cannot write. */
  const write = (piece: string, append: boolean): boolean => {
    const command = current();
    if (!command || command.lost) return false;
    const at = append ? command.text.to : command.text.from;
    const tr = editor.state.tr;
    try {
      tr.insertText(piece, at, command.text.to);
    } catch (error) {
      console.error("Copilot text could not be placed:", error);
      return false;
    }
    if (tr.doc.textBetween(at, at + piece.length) !== piece) return false;
    const grown = piece.length - (command.text.to - at);
    send(tr, { ...command, text: { from: command.text.from, to: at + piece.length }, region: { ...command.region, to: command.region.to + grown } });
    return true;
  };

  /** Ends the command: puts the original back (no undo step), or makes what it wrote one undo step. */
  const finish = (restore: boolean) => {
    const command = current();
    if (!command) return;
    const { selection } = editor.state;
    const tr = editor.state.tr;
    const wrote = !restore && !command.lost && !tr.doc.slice(command.region.from, command.region.to).eq(command.original);
    if (!command.lost && (restore || wrote)) restoreOriginal(tr, command);
    send(tr, null);
    if (wrote) redoAsOneStep(editor.view, tr, selection);
  };

  let arrived = false;
  try {
    const result = await stream(
      selectedText,
      (piece) => {
        if (!write(piece, arrived)) own.abort();
        arrived = true;
      },
      own.signal,
    );
    if (current()?.lost) {
      finish(false);
      return { kind: "lost" };
    }
    if (!arrived && result) write(result, false);
    const empty = !arrived && !result;
    finish(empty);
    return { kind: empty ? "empty" : "written" };
  } catch (error) {
    const lost = current()?.lost ?? true;
    if (signal.aborted || lost) {
      finish(!arrived && !lost);
      return { kind: lost ? "lost" : "stopped" };
    }
    console.error("Copilot generation failed:", error);
    finish(true);
    return { kind: "failed", reason: error instanceof Error && error.message ? error.message : String(error) };
  } finally {
    signal.removeEventListener("abort", stop);
  }
}
