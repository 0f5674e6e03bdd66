import { useEffect, useRef } from "react";
import { useTRPCUtils } from "../../core/transport/hooks";
import type { AttachmentStatusEntry, AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import type { TrackedAttachments } from "./attachmentTracking";
import { entryFromListing, inFlightDocuments } from "./processingRefresh";

/** The connection events of the shared socket. */
export interface ConnectionEvents {
  on(event: "connect" | "disconnect" | "connect_error", listener: () => void): unknown;
  off(event: "connect" | "disconnect" | "connect_error", listener: () => void): unknown;
}

/**
 * When the shared socket connects again after having been down, reads the state of every
 * document still in processing, so none stays frozen on a message that never came.
 */
export function useProcessingRefresh(
  socket: ConnectionEvents | null,
  tracked: TrackedAttachments,
  records: AttachmentStatuses,
  update: (key: string, entry: AttachmentStatusEntry) => void,
) {
  const utils = useTRPCUtils();
  const latest = useRef({ tracked, records, update, utils });
  useEffect(() => {
    latest.current = { tracked, records, update, utils };
  });

  useEffect(() => {
    if (!socket) return;
    let wasDown = false;
    const down = () => (wasDown = true);
    const refresh = () => {
      if (!wasDown) return;
      wasDown = false;
      const { tracked, records, utils } = latest.current;
      for (const document of inFlightDocuments(tracked, records)) {
        // The root listing of a collection names its folder on the appliance.
        const input = { collection: document.collectionId, folder: [`/dataai/${document.collectionId}`] };
        void utils
          .invalidate("vector.getFolderAndFile", input)
          .then(() => utils.fetch("vector.getFolderAndFile", input))
          .then((listing) => {
            const entry = entryFromListing(document, listing);
            const current = latest.current.records[document.clientId]?.status;
            if (entry && current !== "completed" && current !== "error") latest.current.update(document.clientId, entry);
          })
          .catch((error: unknown) => console.error("Failed to refresh the processing state:", error));
      }
    };
    socket.on("disconnect", down);
    socket.on("connect_error", down);
    socket.on("connect", refresh);
    return () => {
      socket.off("disconnect", down);
      socket.off("connect_error", down);
      socket.off("connect", refresh);
    };
  }, [socket]);
}
