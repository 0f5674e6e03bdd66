import { useEffect, useMemo, useRef, useState } from "react";
import { useDocumentAttachmentStatus } from "../../knowledge/status/useDocumentAttachmentStatus";
import { useApplianceSocket } from "../../core/socket/useApplianceSocket";
import { useQuery } from "../../core/transport/hooks";
import {
  applyStatusRecord,
  progressFromSaved,
  readSavedState,
  recordKeyOf,
  type ArtifactProgress,
  type ArtifactResult,
  type SavedArtifactState,
} from "./artifactProgress";

const POLL_MS = 500;

export interface ArtifactTracking {
  progress: ArtifactProgress;
  saved: SavedArtifactState | null;
  /** The error the card's status record carries, if any. */
  recordError?: string;
  isCompleted: boolean;
  editorId?: string;
}

/**
 * Progress of one generated document: starts from the appliance's saved state and then reads
 * the card's own status store every 500 ms until the document is complete.
 */
export function useArtifactProgress(chatId: string, result: ArtifactResult): ArtifactTracking {
  const { invocationId, clientId } = result;
  const savedQuery = useQuery(
    "artifactState.get",
    { chatId, invocationId, clientId },
    { enabled: chatId !== "" && (invocationId !== undefined || clientId !== undefined) },
  );
  const saved = useMemo(() => readSavedState(savedQuery.data), [savedQuery.data]);

  // The saved state seeds the progress again whenever the appliance's answer changes.
  const [tracked, setTracked] = useState(() => ({ from: saved, progress: progressFromSaved(saved) }));
  if (tracked.from !== saved) setTracked({ from: saved, progress: progressFromSaved(saved) });
  const { progress } = tracked;

  const statuses = useDocumentAttachmentStatus(useApplianceSocket());
  const key = recordKeyOf(result, saved);
  const isCompleted = progress.isCompleted || saved?.isCompleted === true;
  const lastSeen = useRef<string | undefined>(undefined);
  const { getAttachmentStatus } = statuses;

  useEffect(() => {
    if (isCompleted || key === undefined) return;
    const timer = setInterval(() => {
      const record = getAttachmentStatus(key);
      if (!record) return;
      const seen = JSON.stringify(record);
      if (seen === lastSeen.current) return;
      lastSeen.current = seen;
      setTracked((current) => ({ ...current, progress: applyStatusRecord(current.progress, record, Date.now()) }));
    }, POLL_MS);
    return () => clearInterval(timer);
  }, [isCompleted, key, getAttachmentStatus]);

  return {
    progress,
    saved,
    recordError: key === undefined ? undefined : getAttachmentStatus(key)?.error || undefined,
    isCompleted,
    editorId: progress.editorId ?? saved?.editorId,
  };
}
