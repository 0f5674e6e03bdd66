// Edits the appliance does not hold yet, kept in local storage until it does, so a reload, a
// closed window or a failing appliance never loses them.
import { readJson, removeKey, writeText } from "../../../core/storage/localStore";

export type Draft = { html: string; savedAt: number };

const draftKey = (documentId: string) => `editor-draft-${documentId}`;

export function readDraft(documentId: string): Draft | null {
  const draft = readJson<Partial<Draft> | null>(draftKey(documentId), null);
  return typeof draft?.html === "string" && typeof draft.savedAt === "number" ? { html: draft.html, savedAt: draft.savedAt } : null;
}

export function writeDraft(documentId: string, html: string, now = Date.now()): void {
  try {
    writeText(draftKey(documentId), JSON.stringify({ html, savedAt: now }));
  } catch (error) {
    console.error("Could not keep the document locally:", error);
  }
}

export function dropDraft(documentId: string): void {
  removeKey(draftKey(documentId));
}

/**
 * The text a document opens with: the local draft when it is newer than the appliance's copy,
 * otherwise the appliance's (an older or identical draft is dropped).
 */
export function pickOpeningText(documentId: string, serverHtml: string, serverUpdatedAt: Date | null | undefined): { html: string; fromDraft: boolean } {
  const draft = readDraft(documentId);
  if (!draft) return { html: serverHtml, fromDraft: false };
  const serverTime = serverUpdatedAt ? new Date(serverUpdatedAt).getTime() : 0;
  if (draft.html === serverHtml || draft.savedAt < serverTime) {
    dropDraft(documentId);
    return { html: serverHtml, fromDraft: false };
  }
  return { html: draft.html, fromDraft: true };
}
