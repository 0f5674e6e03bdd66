/** Which "task_update" messages make the knowledge base page fetch its listing again. */
import { idField, readTaskUpdate } from "../status/taskUpdateMessage";

const FILE_DONE = new Set(["completed", "DONE", "colpali_completed"]);
const ANALYSIS_DONE = new Set(["graphrag_completed", "summary_completed"]);

export type Refresh = "none" | "listing" | "listingAndGraph";

/**
 * A file of this collection that finished a phase refreshes the listing and statistics; a finished
 * graph or summary also refreshes the graph status and summary. The message must name the collection
 * and carry the id the client sent the file with (as client_id or file_id).
 */
export function refreshFor(payload: unknown, collectionId: string): Refresh {
  const update = readTaskUpdate(payload);
  if (!update) return "none";
  const { taskData, status } = update;
  if (idField(taskData.collection_id) !== collectionId && idField(taskData.collection) !== collectionId) return "none";
  if (update.clientId === undefined && update.fileId === undefined) return "none";
  if (ANALYSIS_DONE.has(status)) return "listingAndGraph";
  return FILE_DONE.has(status) ? "listing" : "none";
}

/** Calls `onRefresh` for each message of `socket` that asks for a refresh of this collection. */
export function listenForRefresh(
  socket: { on(event: "task_update", listener: (payload: unknown) => void): unknown; off(event: "task_update", listener: (payload: unknown) => void): unknown },
  collectionId: string,
  onRefresh: (refresh: Exclude<Refresh, "none">) => void,
): () => void {
  const listener = (payload: unknown) => {
    const refresh = refreshFor(payload, collectionId);
    if (refresh !== "none") onRefresh(refresh);
  };
  socket.on("task_update", listener);
  return () => {
    socket.off("task_update", listener);
  };
}
