// A copilot command writes outside the undo history while it streams, so its pieces never become
// steps of their own and never join the user's edits made meanwhile. When it ends, its whole change
// enters the history as one step: the original is put back outside the history, then that is
// reverted as a single closed step. Undo then restores the command's original in one go, and the
// user's edits keep their own steps around it.
import { closeHistory } from "@tiptap/pm/history";
import type { Selection, Transaction } from "@tiptap/pm/state";
import { Mapping } from "@tiptap/pm/transform";
import type { EditorView } from "@tiptap/pm/view";

/**
 * Reverts `restoring` (just dispatched outside the history, it put a command's original back) as
 * one undo step of its own, and gives back `selection`, taken before the restoring.
 */
export function redoAsOneStep(view: EditorView, restoring: Transaction, selection: Selection): void {
  const tr = view.state.tr;
  for (let i = restoring.steps.length - 1; i >= 0; i--) {
    if (tr.maybeStep(restoring.steps[i].invert(restoring.docs[i])).failed) {
      console.error("Copilot: the answer could not be written back after recording it");
      break;
    }
  }
  if (tr.doc.eq(restoring.before)) tr.setSelection(selection.map(tr.doc, new Mapping()));
  view.dispatch(closeHistory(tr));
  // The user's next edit starts a step of its own.
  view.dispatch(closeHistory(view.state.tr));
}
