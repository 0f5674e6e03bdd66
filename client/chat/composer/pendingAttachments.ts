// Attachments waiting for the next turn, and the draft, as kept in local storage.
import type { Attachment } from "../engine/types";

/** A pending attachment; documents also carry the client id their processing records use. */
export interface PendingAttachment extends Attachment {
  readonly clientId?: string;
}

export const draftKey = "input";
export const pendingAttachmentsKey = (chatId: string) => `chat-attachments-${chatId}`;

/**
 * The saved draft. Text that is not JSON (written by hand or by an older build) is still the
 * user's text, so it is kept as it stands rather than dropped.
 */
export function draftFromStored(text: string | null): string {
  if (text === null) return "";
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "string" ? value : "";
  } catch {
    return text;
  }
}

function isPendingAttachment(value: unknown): value is PendingAttachment {
  if (typeof value !== "object" || value === null) return false;
  const { url, name, contentType, clientId } = value as Record<string, unknown>;
  const optionalText = (field: unknown) => field === undefined || typeof field === "string";
  return typeof url === "string" && optionalText(name) && optionalText(contentType) && optionalText(clientId);
}

/** The stored pending attachments; entries that are not attachments are left out. */
export function pendingFromStored(value: unknown): PendingAttachment[] {
  return Array.isArray(value) ? value.filter(isPendingAttachment) : [];
}

export function isDocument(attachment: PendingAttachment): boolean {
  return attachment.clientId !== undefined;
}

/** Client id of an uploaded document: "upload-" + milliseconds + "-" + a number below 1,000,000. */
export function createUploadClientId(now: () => number = Date.now, random: () => number = Math.random): string {
  return `upload-${now()}-${Math.floor(random() * 1_000_000)}`;
}
