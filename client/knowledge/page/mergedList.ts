/**
 * The cards of the current folder: this page's uploads merged with the server's listing, filtered
 * and ordered. Socket statuses are applied per card (withSocketStatus), so a message redraws one card.
 */
import type { AttachmentStatusEntry, AttachmentStatuses } from "../status/taskUpdate";
import type { FolderEntry } from "./folderEntries";
import { mapApiStatusToFileStatus, type DisplayEntry } from "./fileState";
import { showsInFolder } from "./folderPath";
import type { UploadItem } from "./uploadState";

const MiB = 1024 * 1024;

export function statusEntryOf(statuses: AttachmentStatuses, entry: DisplayEntry): AttachmentStatusEntry | undefined {
  const key = entry.client_id ?? entry.id;
  return key !== undefined && Object.hasOwn(statuses, key) ? statuses[key] : undefined;
}

function localEntry(item: UploadItem, firstSeen: number): DisplayEntry {
  const done = item.uploadStatus === "completed";
  const failed = item.uploadStatus === "error";
  return {
    name: item.name || "Unknown file",
    path: item.webkitRelativePath || item.name,
    sizeMB: item.size / MiB,
    isDir: false,
    fileCount: 0,
    status: failed ? "failed" : done ? "queued" : "uploading",
    colpaliStatus: done ? "pending" : "none",
    graphragStatus: "none",
    uploadProgress: item.uploadProgress,
    client_id: item.id,
    serverIndex: -1,
    firstSeen,
    local: failed ? "failed" : done ? "completed" : "uploading",
    error: item.error,
  };
}

export interface MergeInput {
  collectionId: string;
  folder: string;
  /** In flight, then completed, then failed uploads of this page. */
  localItems: readonly UploadItem[];
  serverEntries: readonly FolderEntry[];
  /** Stamps the first time an item id is seen and answers that time afterwards. */
  firstSeen: (itemId: string) => number;
}

/** Local uploads of the folder first (those the server lists already left out), then the server's entries. */
export function mergeFileList({ collectionId, folder, localItems, serverEntries, firstSeen }: MergeInput): DisplayEntry[] {
  const listedClientIds = new Set(serverEntries.flatMap((e) => (e.client_id ? [e.client_id] : [])));
  const local = localItems
    .filter((item) => showsInFolder(item.webkitRelativePath, collectionId, folder) && !listedClientIds.has(item.id))
    .map((item) => localEntry(item, firstSeen(item.id)));
  const localIds = new Set(localItems.map((item) => item.id));
  const server = serverEntries.map((e, index): DisplayEntry => ({
    ...e,
    status: mapApiStatusToFileStatus(e.status),
    colpaliStatus: e.colpaliStatus ?? "",
    graphragStatus: e.graphragStatus ?? "",
    serverIndex: index,
    firstSeen: e.client_id && localIds.has(e.client_id) ? firstSeen(e.client_id) : 0,
  }));
  return [...local, ...server];
}

export function filterByName(entries: readonly DisplayEntry[], search: string): DisplayEntry[] {
  if (search === "") return [...entries];
  const needle = search.toLowerCase();
  return entries.filter((e) => e.name.toLowerCase().includes(needle));
}

/** Newer first-seen first, seen before unseen, folders before files, then the server's order (local last). */
export function sortFileList(entries: readonly DisplayEntry[]): DisplayEntry[] {
  const position = (e: DisplayEntry) => (e.serverIndex >= 0 ? e.serverIndex : Number.POSITIVE_INFINITY);
  return [...entries].sort((a, b) => {
    if (a.firstSeen && b.firstSeen && a.firstSeen !== b.firstSeen) return b.firstSeen - a.firstSeen;
    if (Boolean(a.firstSeen) !== Boolean(b.firstSeen)) return a.firstSeen ? -1 : 1;
    if (a.isDir !== b.isDir) return a.isDir ? -1 : 1;
    const order = position(a) - position(b);
    return Number.isNaN(order) ? 0 : order;
  });
}
