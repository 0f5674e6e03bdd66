// Tracked processing states of uploaded documents, moved along by their "task_update" records.
import type { AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import { trackedStateOf, type TrackedState } from "./documentProcessing";

export interface TrackedAttachment {
  readonly clientId?: string;
  readonly collectionId?: string;
  readonly state: TrackedState;
}

/** By attachment address. */
export type TrackedAttachments = Readonly<Record<string, TrackedAttachment>>;

export interface FollowResult {
  readonly tracked: TrackedAttachments;
  /** Last raw UI status seen per record key. */
  readonly seen: Readonly<Record<string, string>>;
}

function matchOf(tracked: TrackedAttachments, key: string, vectorId: unknown): string | undefined {
  const entries = Object.entries(tracked);
  const byClientId = entries.find(([, entry]) => entry.clientId !== undefined && entry.clientId === key);
  if (byClientId) return byClientId[0];
  if (typeof vectorId !== "string") return undefined;
  return entries.find(([, entry]) => entry.collectionId === vectorId)?.[0];
}

/**
 * Applies every record whose status changed since it was last seen to the attachment it names.
 * Records naming no tracked attachment are left for later: the attachment may be tracked
 * only once its upload is answered.
 */
export function followRecords(tracked: TrackedAttachments, records: AttachmentStatuses, seen: FollowResult["seen"]): FollowResult {
  let nextTracked = tracked;
  let nextSeen = seen;
  for (const [key, record] of Object.entries(records)) {
    if (seen[key] === record.status) continue;
    const url = matchOf(nextTracked, key, record.task_data?.vector_id);
    if (url === undefined) continue;
    nextSeen = { ...nextSeen, [key]: record.status };
    const state = trackedStateOf(record);
    if (state) nextTracked = { ...nextTracked, [url]: { ...nextTracked[url], state } };
  }
  return { tracked: nextTracked, seen: nextSeen };
}
