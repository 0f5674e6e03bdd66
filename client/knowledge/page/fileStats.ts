/** Figures of the progress block and when the block and the graph-analysis card show. */
import type { AttachmentStatusEntry, AttachmentStatuses } from "../status/taskUpdate";
import type { CollectionStats } from "./folderEntries";
import { determineFileStatus, withSocketStatus, type DisplayEntry, type OverallState } from "./fileState";
import { statusEntryOf } from "./mergedList";

export interface FileFigures {
  total: number;
  pending: number;
  processing: number;
  completed: number;
  error: number;
}

export interface UnifiedStats {
  figures: FileFigures;
  showProgress: boolean;
  showGraphCard: boolean;
}

const RUNNING_ANALYSIS = new Set(["pending", "in_progress", "processing"]);

export function isAnalysisRunning(graphStatus: string | undefined): boolean {
  return graphStatus !== undefined && RUNNING_ANALYSIS.has(graphStatus);
}

/** Each file's last state with the status it came from: a message recomputes the state of its own file only. */
const states = new WeakMap<DisplayEntry, { store: AttachmentStatusEntry | undefined; state: OverallState }>();

function stateOf(file: DisplayEntry, store: AttachmentStatusEntry | undefined): OverallState {
  const known = states.get(file);
  if (known && known.store === store) return known.state;
  const { state } = determineFileStatus(withSocketStatus(file, store), store);
  states.set(file, { store, state });
  return state;
}

export function calculateUnifiedFileStats(
  entries: readonly DisplayEntry[],
  statuses: AttachmentStatuses,
  serverStats: CollectionStats | undefined,
  graphStatus: string | undefined,
): UnifiedStats {
  const files = entries.filter((e) => !e.isDir);
  let figures: FileFigures = { total: files.length, pending: 0, processing: 0, completed: 0, error: 0 };
  const graph = { pending: 0, in_progress: 0, completed: 0, failed: 0 };
  for (const file of files) {
    const state = stateOf(file, statusEntryOf(statuses, file));
    if (state === "failed") figures.error++;
    else if (state === "uploading" || state === "processing") figures.processing++;
    else if (state === "completed") figures.completed++;
    else figures.pending++;
    if (Object.hasOwn(graph, file.graphragStatus)) graph[file.graphragStatus as keyof typeof graph]++;
  }
  if (entries.length === 0) {
    figures = {
      total: serverStats?.fileInTotal ?? 0,
      pending: serverStats?.filePending ?? 0,
      processing: serverStats?.fileProcessing ?? 0,
      completed: serverStats?.fileCompleted ?? 0,
      error: serverStats?.fileError ?? 0,
    };
  }
  const graphActive = graph.pending + graph.in_progress > 0;
  const analysisRunning = isAnalysisRunning(graphStatus);
  const showProgress = figures.pending > 0 || figures.processing > 0 || graphActive || analysisRunning;
  if ((graphActive || analysisRunning) && figures.processing === 0 && figures.pending === 0) {
    const graphTotal = graph.pending + graph.in_progress + graph.completed + graph.failed;
    const total = graphTotal || figures.total;
    figures = {
      total,
      processing: analysisRunning && graph.in_progress === 0 ? total : graph.in_progress,
      pending: graph.pending,
      completed: graph.completed,
      error: graph.failed,
    };
  }
  const showGraphCard =
    figures.total > 0 && figures.pending === 0 && figures.processing === 0 && figures.completed + figures.error > 0 && !analysisRunning;
  return { figures, showProgress, showGraphCard };
}
