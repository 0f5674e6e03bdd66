import type { GraphCounts } from "./graphSummary";

const tiles: { label: string; pick: keyof GraphCounts }[] = [
  { label: "People", pick: "people" },
  { label: "Orgs", pick: "orgs" },
  { label: "Places", pick: "places" },
  { label: "Relations", pick: "relations" },
];

/** The four headline counts of an analysis. */
export function GraphTiles({ counts }: { counts: GraphCounts }) {
  return (
    <dl className="grid grid-cols-2 gap-2 sm:grid-cols-4">
      {tiles.map(({ label, pick }) => (
        <div key={label} className="rounded-lg bg-gray-50 p-3 text-center">
          <dd className="text-xl font-semibold text-gray-900">{counts[pick]}</dd>
          <dt className="text-xs text-gray-500">{label}</dt>
        </div>
      ))}
    </dl>
  );
}

export function GraphSkeleton() {
  return (
    <div aria-busy="true" data-testid="graph-skeleton" className="flex flex-col gap-3 rounded-xl border border-gray-200 p-4">
      <div className="h-5 w-40 animate-pulse rounded bg-gray-100" />
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
        {[0, 1, 2, 3].map((i) => (
          <div key={i} className="h-14 animate-pulse rounded-lg bg-gray-100" />
        ))}
      </div>
    </div>
  );
}
