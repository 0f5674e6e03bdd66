// After the appliance was out of reach, the "task_update" messages sent meanwhile are lost: the
// state of each document still in processing is read again from its collection's listing.
import { applyTaskUpdate, emptyTaskUpdateState, type AttachmentStatusEntry, type AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import type { TrackedAttachments } from "./attachmentTracking";

/** A document whose processing outcome the composer has not seen yet. */
export interface InFlightDocument {
  readonly clientId: string;
  readonly collectionId: string;
}

export function inFlightDocuments(tracked: TrackedAttachments, records: AttachmentStatuses): InFlightDocument[] {
  return Object.values(tracked).flatMap(({ clientId, collectionId }) => {
    if (clientId === undefined || collectionId === undefined) return [];
    const status = records[clientId]?.status;
    return status === "completed" || status === "error" ? [] : [{ clientId, collectionId }];
  });
}

interface ListedFile {
  readonly isDir?: unknown;
  readonly status?: unknown;
  readonly colpaliStatus?: unknown;
  readonly graphragStatus?: unknown;
  readonly colpaliProgress?: unknown;
  readonly graphragProgress?: unknown;
}

const finishedWords = new Set(["complete", "done"]);

/**
 * The status entry a document's listed file stands for, as if its latest "task_update" had
 * arrived; none when the listing holds no file of it.
 */
export function entryFromListing(document: InFlightDocument, listing: unknown): AttachmentStatusEntry | undefined {
  if (!Array.isArray(listing)) return undefined;
  const file = (listing as ListedFile[]).find((item) => typeof item === "object" && item !== null && item.isDir !== true);
  if (!file || typeof file.status !== "string" || file.status === "") return undefined;
  const status = finishedWords.has(file.status.toLowerCase()) ? "completed" : file.status;
  const { clientId, collectionId } = document;
  const message = {
    status,
    client_id: clientId,
    task_data: {
      client_id: clientId,
      vector_id: collectionId,
      colpaliStatus: file.colpaliStatus,
      graphragStatus: file.graphragStatus,
      colpaliProgress: file.colpaliProgress,
      graphragProgress: file.graphragProgress,
    },
  };
  return applyTaskUpdate(emptyTaskUpdateState(), message).entries[clientId];
}
