// When the send button may be pressed, and what its tooltip says.
import type { AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import { isStillProcessing } from "./documentProcessing";
import type { PendingAttachment } from "./pendingAttachments";

export interface SendState {
  readonly disabled: boolean;
  readonly tooltip: "Send message" | "Files are still being processed" | "Files are uploading" | "Type a message";
}

export function anyDocumentProcessing(pending: readonly PendingAttachment[], records: AttachmentStatuses): boolean {
  return pending.some(({ clientId }) => clientId !== undefined && isStillProcessing(records[clientId]));
}

export function sendStateOf(
  input: string,
  uploadQueue: readonly string[],
  pending: readonly PendingAttachment[],
  records: AttachmentStatuses,
): SendState {
  if (anyDocumentProcessing(pending, records)) return { disabled: true, tooltip: "Files are still being processed" };
  if (uploadQueue.length > 0) return { disabled: true, tooltip: "Files are uploading" };
  if (input.trim() === "") return { disabled: true, tooltip: "Type a message" };
  return { disabled: false, tooltip: "Send message" };
}
