// What the analysis card and panel show, from the two queries and the last start.
import { isAnalysisRunning, isCompleted, type GraphSummary } from "./graphSummary";

export interface GraphQueries {
  statusPending: boolean;
  status: string | undefined;
  statusError: { message: string } | null;
  /** True only while the summary is asked for (status "completed") and has not arrived. */
  summaryPending: boolean;
  summary: GraphSummary | null;
  summaryError: { message: string } | null;
}

export type CardView = "panel" | "skeleton" | "hidden" | "completed" | "analyze";

const loading = (q: GraphQueries) => q.statusPending || (isCompleted(q.status) && q.summaryPending);
const hasDetails = (q: GraphQueries) => isCompleted(q.status) && q.summary !== null;

export function cardView(q: GraphQueries, panelOpen: boolean): CardView {
  if (panelOpen) return "panel";
  if (loading(q)) return "skeleton";
  if (isAnalysisRunning(q.status)) return "hidden";
  return hasDetails(q) ? "completed" : "analyze";
}

/** An existing analysis is redone; a first one is not. */
export const forceReprocessFor = (status: string | undefined) => isCompleted(status);

/**
 * Whether a start whose answer was lost took, from the status read again: an analysis runs, or a
 * first one has already finished (a finished one says nothing of a redo, which finds it finished too).
 */
export const startTook = (status: string | undefined, forceReprocess: boolean) => isAnalysisRunning(status) || (!forceReprocess && isCompleted(status));

export const FALLBACK_ERROR = "An error occurred while loading the analysis.";

export interface PanelView {
  title: string;
  error: string | null;
  loading: boolean;
  empty: boolean;
  details: GraphSummary | null;
  running: boolean;
}

export function panelView(q: GraphQueries, startError: string | null, progressShown: boolean): PanelView {
  const anyError = startError !== null || q.statusError !== null || q.summaryError !== null;
  const error = !anyError
    ? null
    : startError !== null
      ? `Failed to start analysis: ${startError}`
      : q.statusError?.message || q.summaryError?.message || FALLBACK_ERROR;
  const details = hasDetails(q) ? q.summary : null;
  const running = isAnalysisRunning(q.status);
  const isLoading = loading(q) && !anyError && !progressShown;
  return {
    title: details ? "Analysis Details (Graph Analysis)" : "Start Analysis",
    error,
    loading: isLoading,
    empty: !loading(q) && !anyError && !details && !running,
    details,
    running,
  };
}
