// The collection's analysis status and summary, and starting an analysis.
import { useCallback, useRef, useState } from "react";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { doneIfSeen } from "../../core/transport/lostAnswer";
import { useTransport } from "../../core/transport/transportContext";
import { graphStatusOf, isCompleted, readGraphSummary } from "./graphSummary";
import { forceReprocessFor, startTook, type GraphQueries } from "./graphView";

export const STATUS_POLL_MS = 5000;
export const SUMMARY_POLL_MS = 10000;

/** Both queries; with `poll` they are asked again on the card's timers (not while the window is hidden). */
export function useGraphQueries(collectionId: string, poll: boolean): GraphQueries & { refetch: () => void } {
  const utils = useTRPCUtils();
  const status = useQuery("vector.getGraphRAGStatus", collectionId, { refetchInterval: poll ? STATUS_POLL_MS : false });
  const statusText = graphStatusOf(status.data);
  const completed = isCompleted(statusText);
  const summary = useQuery("vector.getGraphRAGSummary", collectionId, {
    enabled: completed,
    refetchInterval: poll && completed ? SUMMARY_POLL_MS : false,
  });
  const refetch = useCallback(() => {
    void utils.invalidate("vector.getGraphRAGStatus", collectionId);
    void utils.invalidate("vector.getGraphRAGSummary", collectionId);
  }, [utils, collectionId]);
  return {
    statusPending: status.isPending,
    status: statusText,
    statusError: status.isError ? status.error : null,
    summaryPending: completed && summary.isPending,
    summary: completed ? readGraphSummary(summary.data) : null,
    summaryError: completed && summary.isError ? summary.error : null,
    refetch,
  };
}

export interface AnalysisStart {
  /** Starts unless a start is already pending; a failure is kept for the panel's error box. */
  start: (from: "card" | "panel") => void;
  pending: boolean;
  error: string | null;
}

export function useStartAnalysis(collectionId: string, status: string | undefined): AnalysisStart {
  const utils = useTRPCUtils();
  const transport = useTransport();
  const mutation = useMutation("vector.startGraphRAGAnalysis");
  const [error, setError] = useState<string | null>(null);
  const busy = useRef(false);

  const start = useCallback(
    (from: "card" | "panel") => {
      if (busy.current) return;
      busy.current = true;
      // The error box speaks of the last start: a new one clears it.
      setError(null);
      const forceReprocess = forceReprocessFor(status);
      // A lost answer: the status read again tells whether the appliance started, so a start is never reported failed when it runs.
      const readStatus = async () => graphStatusOf(await transport.getClient().call("query", "vector.getGraphRAGStatus", collectionId));
      doneIfSeen(readStatus, (now) => startTook(now, forceReprocess), () => mutation.mutateAsync({ collectionId, forceReprocess }))
        .then(() => {
          setError(null);
          void utils.invalidate("vector.getGraphRAGStatus", collectionId);
        })
        .catch((failure: unknown) => {
          const message = failure instanceof Error && failure.message ? failure.message : "Failed to start analysis";
          if (from === "card") console.error("GraphRAG analysis error:", message);
          else console.error("Failed to start GraphRAG analysis:", failure);
          // The card's start opens the panel, so its failure shows there as well.
          setError(message);
        })
        .finally(() => {
          busy.current = false;
        });
    },
    [mutation, collectionId, status, utils, transport],
  );
  return { start, pending: mutation.isPending, error };
}
