import { useCallback, useEffect, useRef, useState } from "react";
import type { AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import { followRecords, type FollowResult, type TrackedAttachment, type TrackedAttachments } from "./attachmentTracking";

/** Tracked processing states by attachment address, following the composer's status store. */
export function useAttachmentTracking(records: AttachmentStatuses) {
  const [tracked, setTracked] = useState<TrackedAttachments>({});
  const seen = useRef<FollowResult["seen"]>({});

  useEffect(() => {
    const result = followRecords(tracked, records, seen.current);
    seen.current = result.seen;
    if (result.tracked !== tracked) setTracked(result.tracked);
  }, [records, tracked]);

  const trackAttachment = useCallback((url: string, attachment: TrackedAttachment) => {
    setTracked((current) => ({ ...current, [url]: attachment }));
  }, []);

  const untrackAttachment = useCallback((url: string) => {
    setTracked((current) => {
      if (!(url in current)) return current;
      const next = { ...current };
      delete next[url];
      return next;
    });
  }, []);

  return { tracked, trackAttachment, untrackAttachment };
}
