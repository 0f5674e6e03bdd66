import { Spinner } from "../../core/ui/Spinner";
import type { FileFigures } from "./fileStats";

const SEGMENTS = [
  { key: "completed", colour: "bg-green-500", label: "completed" },
  { key: "processing", colour: "bg-blue-500", label: "processing" },
  { key: "error", colour: "bg-red-500", label: "error" },
  { key: "pending", colour: "bg-gray-300", label: "queued" },
] as const;

/** The collection's aggregate processing progress: one bar split by state, with a legend. */
export function FileProgress({ figures }: { figures: FileFigures }) {
  const { total } = figures;
  const share = (count: number) => (total > 0 ? (count / total) * 100 : 0);
  return (
    <section aria-label="Processing progress" data-testid="file-progress" className="rounded-lg border border-gray-200 bg-white p-4">
      <div className="mb-2 flex items-center gap-2 text-sm">
        <Spinner className="size-4 text-blue-500" />
        <span className="font-medium">Processing files...</span>
        <span className="ml-auto text-gray-500">{total.toLocaleString()} total</span>
      </div>
      <div className="flex h-2 overflow-hidden rounded-full bg-gray-100">
        {SEGMENTS.map(({ key, colour }) => (
          <div key={key} className={`${colour} transition-[width]`} style={{ width: `${share(figures[key])}%` }} />
        ))}
      </div>
      <ul className="mt-2 flex flex-wrap gap-4 text-xs text-gray-600">
        {SEGMENTS.map(({ key, colour, label }) => (
          <li key={key} className="flex items-center gap-1" data-testid={`legend-${label}`}>
            <span className={`size-2 rounded-full ${colour}`} />
            {figures[key].toLocaleString()} {label}
          </li>
        ))}
      </ul>
    </section>
  );
}

export function FileProgressPlaceholder() {
  return <div aria-hidden className="h-[92px] animate-pulse rounded-lg bg-gray-100" />;
}
