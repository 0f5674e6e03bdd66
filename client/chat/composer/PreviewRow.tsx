import type { AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { PreviewAttachment } from "../view/PreviewAttachment";
import type { TrackedAttachments } from "./attachmentTracking";
import { tileStateOf } from "./documentProcessing";
import { isDocument, type PendingAttachment } from "./pendingAttachments";
import { vectorReference } from "./turnRequest";

export interface PreviewRowProps {
  pending: readonly PendingAttachment[];
  uploadQueue: readonly string[];
  messageOnly: readonly string[];
  collections: readonly CollectionRecord[] | undefined;
  records: AttachmentStatuses;
  tracked: TrackedAttachments;
  onRemovePending: (attachment: PendingAttachment) => void;
  onRemoveMessageOnly: (id: string) => void;
}

/** Pending attachments, then uploads under way, then this message's knowledge bases. */
export function PreviewRow(props: PreviewRowProps) {
  const { pending, uploadQueue, messageOnly, collections, records, tracked } = props;
  const contextEntries = messageOnly.flatMap((id) => {
    const collection = collections?.find((candidate) => candidate.id === id);
    return collection ? [{ id, collection }] : [];
  });
  if (pending.length === 0 && uploadQueue.length === 0 && contextEntries.length === 0) return null;
  return (
    <div data-testid="attachments-preview" className="flex flex-row items-end gap-2 overflow-x-auto">
      {pending.map((attachment) => {
        const record = attachment.clientId !== undefined ? records[attachment.clientId] : undefined;
        const tile = tileStateOf(record, tracked[attachment.url]?.state, isDocument(attachment));
        return (
          <div key={attachment.url} data-kind="pending">
            <PreviewAttachment
              attachment={attachment}
              status={tile.status}
              statusMessage={tile.message}
              progress={tile.progress}
              wsStatus={record?.wsStatus}
              onRemove={() => props.onRemovePending(attachment)}
            />
          </div>
        );
      })}
      {uploadQueue.map((name, index) => (
        <div key={`${name}-${index}`} data-kind="queued">
          <PreviewAttachment attachment={{ url: "", name, contentType: "" }} isUploading />
        </div>
      ))}
      {contextEntries.map(({ id, collection }) => (
        <div key={`vector-${id}`} data-kind="context">
          <PreviewAttachment
            attachment={vectorReference(id, collection)}
            status="completed"
            statusMessage="Vector context ready"
            onRemove={() => props.onRemoveMessageOnly(id)}
          />
        </div>
      ))}
    </div>
  );
}
