import { Brain, Building2, CircleDot, LoaderCircle, MapPin, Sparkles, User, X } from "lucide-react";
import { usePageEnvironment } from "../page/pageEnvironment";
import { useDocumentAttachmentStatus } from "../status/useDocumentAttachmentStatus";
import type { TopEntity } from "./graphSummary";
import { panelView, type GraphQueries } from "./graphView";
import { GraphTiles } from "./GraphTiles";
import { SummaryMarkdown } from "./SummaryMarkdown";
import { useSummaryProgress } from "./summaryProgress";
import type { AnalysisStart } from "./useGraphAnalysis";

const entityIcons: Record<string, typeof User> = { person: User, organization: Building2, location: MapPin };

function EntityRow({ entity }: { entity: TopEntity }) {
  const Icon = entityIcons[entity.type] ?? CircleDot;
  return (
    <li className="flex items-center gap-2 py-1 text-sm">
      <Icon aria-hidden className="size-4 text-gray-500" />
      <span className="font-medium">{entity.name}</span>
      <span className="text-gray-500">({entity.type})</span>
      <span className="ml-auto tabular-nums text-gray-600">{entity.mentions}</span>
    </li>
  );
}

function Spinning({ label }: { label: string }) {
  return (
    <>
      <LoaderCircle aria-hidden className="size-4 animate-spin" />
      {label}
    </>
  );
}

type Props = { collectionId: string; queries: GraphQueries & { refetch: () => void }; analysis: AnalysisStart; onClose: () => void };

/** The analysis in detail: summary, counts, top entities, summary progress and (re)starting. */
export function GraphRAGPanel({ collectionId, queries, analysis, onClose }: Props) {
  const { socket } = usePageEnvironment();
  const { getAttachmentStatus } = useDocumentAttachmentStatus(socket);
  const progress = useSummaryProgress(() => getAttachmentStatus(collectionId), queries.refetch);
  const view = panelView(queries, analysis.error, progress !== null);
  const startButton = "inline-flex items-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:opacity-60";

  return (
    <section aria-label="Graph Analysis" data-testid="graph-panel" className="flex flex-col gap-4 rounded-xl border border-gray-200 bg-white p-4">
      <header className="flex items-center gap-2">
        <Brain aria-hidden className="size-5 text-purple-600" />
        <h2 className="flex-1 font-semibold">{view.title}</h2>
        <button type="button" onClick={onClose} className="inline-flex items-center gap-1 rounded px-2 py-1 text-sm hover:bg-gray-100">
          <X aria-hidden className="size-4" />
          Close
        </button>
      </header>
      {view.error && (
        <p role="alert" className="rounded-md border border-red-200 bg-red-50 p-3 text-sm text-red-700">
          {view.error}
        </p>
      )}
      {progress && (
        <div data-testid="summary-progress" className="rounded-md bg-purple-50 p-3 text-sm">
          <p className="mb-2 flex items-center gap-2 text-purple-800">
            <Sparkles aria-hidden className="size-4" />
            {progress.message}
          </p>
          <div role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={progress.progress} className="h-2 rounded bg-purple-100">
            <div className="h-2 rounded bg-purple-500" style={{ width: `${progress.progress}%` }} />
          </div>
        </div>
      )}
      {view.loading && (
        <p className="flex items-center gap-2 text-sm text-gray-500">
          <Spinning label="Loading analysis..." />
        </p>
      )}
      {view.empty && (
        <div className="flex flex-col items-center gap-2 py-6 text-center">
          <p className="font-medium">No analysis available</p>
          <p className="text-sm text-gray-500">Start an analysis to view insights and relationships</p>
          <button type="button" className={startButton} disabled={analysis.pending} onClick={() => analysis.start("panel")}>
            {analysis.pending ? <Spinning label="Start Analysis" /> : "Start Analysis"}
          </button>
        </div>
      )}
      {view.details && (
        <>
          <div>
            <h3 className="mb-1 text-sm font-semibold">Summary</h3>
            <SummaryMarkdown text={view.details.summaryText} />
          </div>
          <GraphTiles counts={view.details.counts} />
          {view.details.topEntities.length > 0 && (
            <div>
              <h3 className="text-sm font-semibold">Top Entities</h3>
              <ul aria-label="Top Entities" className="divide-y divide-gray-100">
                {view.details.topEntities.map((entity, index) => (
                  <EntityRow key={`${index}-${entity.name}`} entity={entity} />
                ))}
              </ul>
            </div>
          )}
          <footer className="flex items-center gap-2 border-t border-gray-100 pt-3 text-xs text-gray-500">
            {view.details.generatedAt && <span>Completed {view.details.generatedAt.toLocaleDateString()}</span>}
            <button type="button" className={`${startButton} ml-auto`} disabled={analysis.pending || view.running} onClick={() => analysis.start("panel")}>
              {view.running ? <Spinning label="Analyzing..." /> : "Re-analyze"}
            </button>
          </footer>
        </>
      )}
    </section>
  );
}
