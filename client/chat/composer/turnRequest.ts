// What a submitted turn carries besides its text.
import type { CollectionRecord } from "../../core/transport/catalogue";
import type { Attachment } from "../engine/types";
import { VECTOR_CONTEXT_TYPE } from "../view/attachmentTile";
import type { PendingAttachment } from "./pendingAttachments";

export function vectorReference(id: string, collection: Pick<CollectionRecord, "name"> | undefined): Attachment {
  return { url: `vector://${id}`, name: collection?.name ?? `Vector ${id}`, contentType: VECTOR_CONTEXT_TYPE };
}

export interface TurnContext {
  readonly pending: readonly PendingAttachment[];
  readonly messageOnly: readonly string[];
  readonly chatLevel: readonly string[];
  readonly uploadedDocuments: readonly string[];
  readonly collections: readonly CollectionRecord[] | undefined;
}

export interface TurnPayload {
  readonly attachments: Attachment[];
  readonly vector: string[];
  readonly chatVectors: string[];
}

function withoutClientId(attachment: PendingAttachment): Attachment {
  const plain: { -readonly [K in keyof PendingAttachment]: PendingAttachment[K] } = { ...attachment };
  delete plain.clientId;
  return plain;
}

/** The pending attachments without client ids, then one reference per message-only collection. */
export function buildTurn({ pending, messageOnly, chatLevel, uploadedDocuments, collections }: TurnContext): TurnPayload {
  const attachments: Attachment[] = pending.map(withoutClientId);
  for (const id of messageOnly) attachments.push(vectorReference(id, collections?.find((c) => c.id === id)));
  return { attachments, vector: [...chatLevel, ...messageOnly, ...uploadedDocuments], chatVectors: [...chatLevel] };
}
