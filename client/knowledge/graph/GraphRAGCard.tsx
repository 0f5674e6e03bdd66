import { Brain, LoaderCircle } from "lucide-react";
import { useState } from "react";
import { GraphRAGPanel } from "./GraphRAGPanel";
import { GraphSkeleton, GraphTiles } from "./GraphTiles";
import { cardView } from "./graphView";
import { useGraphQueries, useStartAnalysis } from "./useGraphAnalysis";

/** The knowledge base page's analysis card; it opens into the detail panel. */
export function GraphRAGCard({ collectionId }: { collectionId: string }) {
  const [panelOpen, setPanelOpen] = useState(false);
  const queries = useGraphQueries(collectionId, true);
  const analysis = useStartAnalysis(collectionId, queries.status);
  const view = cardView(queries, panelOpen);

  if (view === "panel") return <GraphRAGPanel collectionId={collectionId} queries={queries} analysis={analysis} onClose={() => setPanelOpen(false)} />;
  if (view === "skeleton") return <GraphSkeleton />;
  if (view === "hidden") return null;
  const button = "inline-flex items-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:opacity-60";
  return (
    <section aria-label="Graph Analysis" data-testid="graph-card" className="flex flex-col gap-3 rounded-xl border border-gray-200 bg-white p-4">
      <header className="flex items-center gap-2">
        <Brain aria-hidden className="size-5 text-purple-600" />
        <h2 className="flex-1 font-semibold">Graph Analysis</h2>
        {view === "completed" ? (
          <button type="button" className={button} onClick={() => setPanelOpen(true)}>
            View Details
          </button>
        ) : (
          <button
            type="button"
            className={button}
            disabled={analysis.pending}
            onClick={() => {
              setPanelOpen(true);
              analysis.start("card");
            }}
          >
            {analysis.pending && <LoaderCircle aria-hidden className="size-4 animate-spin" />}
            Analyze
          </button>
        )}
      </header>
      {view === "completed" && queries.summary ? (
        <GraphTiles counts={queries.summary.counts} />
      ) : (
        <div className="text-sm text-gray-600">
          <p>Discover entities, relationships, and insights from your documents</p>
          <p className="text-gray-500">Click &quot;Analyze&quot; to begin</p>
        </div>
      )}
    </section>
  );
}
