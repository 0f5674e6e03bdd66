// The failed-turn rules applied to the composer's saved draft, whether or not the chat is open:
// an open composer follows its stored draft.
import { readJson, readText, removeKey, writeJson } from "../../core/storage/localStore";
import type { FailedTurn } from "../engine/chatEngine";
import { draftFromStored, draftKey, pendingAttachmentsKey, pendingFromStored } from "../composer/pendingAttachments";
import { draftAfterFailure, draftAfterRetry, type ComposerDraft } from "./failedTurn";

// Turns given back to the composer: only their copies are taken out again on a retry.
const restored = new WeakSet<FailedTurn>();

function readDraft(chatId: string): ComposerDraft {
  return { text: draftFromStored(readText(draftKey)), pending: pendingFromStored(readJson<unknown>(pendingAttachmentsKey(chatId), [])) };
}

function writeDraft(chatId: string, draft: ComposerDraft): void {
  if (draft.text === "") removeKey(draftKey);
  else writeJson(draftKey, draft.text);
  writeJson(pendingAttachmentsKey(chatId), draft.pending);
}

export function keepFailedTurnInDraft(chatId: string, turn: FailedTurn): void {
  const next = draftAfterFailure(turn, readDraft(chatId));
  if (!next) return;
  writeDraft(chatId, next);
  restored.add(turn);
}

export function takeRetriedTurnFromDraft(chatId: string, turn: FailedTurn): void {
  if (!restored.delete(turn)) return;
  writeDraft(chatId, draftAfterRetry(turn, readDraft(chatId)));
}
