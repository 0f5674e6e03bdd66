// The summary step of an analysis, as the collection's status entry reports it.
import { useEffect, useRef, useState } from "react";
import type { AttachmentStatusEntry } from "../status/taskUpdate";

export const STORE_POLL_MS = 500;
export const HIDE_AFTER_MS = 3000;

export interface SummaryProgress {
  progress: number;
  message: string;
  completed: boolean;
  /** Identifies the message the progress came from. */
  timestamp: number;
}

export function summaryProgressOf(entry: AttachmentStatusEntry | undefined): SummaryProgress | null {
  if (!entry || !entry.wsStatus.includes("summary_")) return null;
  return {
    progress: Number.isFinite(entry.progress) ? Math.min(100, Math.max(0, entry.progress)) : 0,
    message: entry.message,
    completed: entry.wsStatus === "summary_completed",
    timestamp: entry.timestamp,
  };
}

/**
 * Looks at the entry at once and every 500 ms. A finished summary calls `onCompleted` once and
 * is hidden 3000 ms later.
 */
export function useSummaryProgress(read: () => AttachmentStatusEntry | undefined, onCompleted: () => void): SummaryProgress | null {
  const [shown, setShown] = useState<SummaryProgress | null>(() => summaryProgressOf(read()));
  const [hiddenAt, setHiddenAt] = useState<number | null>(null);
  const handled = useRef<number | null>(null);
  const latest = useRef({ read, onCompleted });
  useEffect(() => {
    latest.current = { read, onCompleted };
  });

  useEffect(() => {
    let hideTimer: ReturnType<typeof setTimeout> | undefined;
    const look = () => {
      const next = summaryProgressOf(latest.current.read());
      setShown((previous) =>
        previous?.timestamp === next?.timestamp && previous?.progress === next?.progress && previous?.message === next?.message ? previous : next,
      );
      if (next?.completed && handled.current !== next.timestamp) {
        handled.current = next.timestamp;
        latest.current.onCompleted();
        const stamp = next.timestamp;
        hideTimer = setTimeout(() => setHiddenAt(stamp), HIDE_AFTER_MS);
      }
    };
    look();
    const timer = setInterval(look, STORE_POLL_MS);
    return () => {
      clearInterval(timer);
      clearTimeout(hideTimer);
    };
  }, []);

  return shown && shown.timestamp !== hiddenAt ? shown : null;
}
