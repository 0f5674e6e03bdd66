// What a failed turn shows, and what of it goes back to the composer.
import { AnswerStreamError } from "../engine/answerFolder";
import type { FailedTurn } from "../engine/chatEngine";
import { StreamProtocolError } from "../engine/frames";
import type { Attachment } from "../engine/types";
import { VECTOR_CONTEXT_TYPE } from "../view/attachmentTile";
import type { PendingAttachment } from "../composer/pendingAttachments";

/** The composer's saved state: the draft text and the chat's pending attachments. */
export interface ComposerDraft {
  readonly text: string;
  readonly pending: readonly PendingAttachment[];
}

const unreachable = "Impossibile raggiungere l'appliance: il messaggio non è stato inviato.";
const interrupted = "La connessione con l'appliance si è interrotta durante la risposta.";
const unreadable = "La risposta dell'appliance non è leggibile.";
const emptyAnswer = "L'appliance ha inviato una risposta vuota.";

/** The message of an error body: the `error` or `message` of a JSON object, else the text itself. */
function serverMessage(text: string): string {
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value === "object" && value !== null) {
      const { error, message } = value as Record<string, unknown>;
      if (typeof error === "string" && error.trim() !== "") return error;
      if (typeof message === "string" && message.trim() !== "") return message;
    }
  } catch {
    // not JSON: the text is the message
  }
  return text.trim();
}

/** The failure in plain words, for the row under the failed turn. */
export function describeFailure(error: Error | undefined, stage: FailedTurn["stage"]): string {
  if (stage === "unreachable") return unreachable;
  if (stage === "refused") {
    const message = error ? serverMessage(error.message) : "";
    if (message === "The response body is empty.") return emptyAnswer;
    return message ? `L'appliance ha rifiutato il messaggio: ${message}` : "L'appliance ha rifiutato il messaggio.";
  }
  if (error instanceof AnswerStreamError) return `L'appliance ha segnalato un errore: ${error.message}`;
  if (error instanceof StreamProtocolError) return unreadable;
  return interrupted;
}

/** Files go back to the composer; collections picked for the turn only are not kept there. */
function restorable(attachments: readonly Attachment[]): PendingAttachment[] {
  return attachments.filter((attachment) => attachment.contentType !== VECTOR_CONTEXT_TYPE);
}

/**
 * The composer's draft after a turn failed: a turn that got no answer goes back into an empty
 * composer, so a reload or restart cannot lose it. Null when the draft stays as it is.
 */
export function draftAfterFailure(turn: FailedTurn, draft: ComposerDraft): ComposerDraft | null {
  if (turn.answered || draft.text.trim() !== "" || draft.pending.length > 0) return null;
  return { text: turn.text, pending: restorable(turn.attachments) };
}

/**
 * The composer's draft once a turn given back to it is sent again: what still equals the restored
 * turn leaves, what the user changed or added since stays.
 */
export function draftAfterRetry(turn: FailedTurn, draft: ComposerDraft): ComposerDraft {
  const sent = new Set(restorable(turn.attachments).map((attachment) => attachment.url));
  return {
    text: draft.text === turn.text ? "" : draft.text,
    pending: draft.pending.filter((attachment) => attachment.clientId !== undefined || !sent.has(attachment.url)),
  };
}
