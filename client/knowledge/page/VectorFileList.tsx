import { useWindowedGrid } from "../../core/hooks/useWindowedGrid";
import type { AttachmentStatuses } from "../status/taskUpdate";
import type { DisplayEntry } from "./fileState";
import { ItemCard, type ItemCardProps } from "./ItemCard";
import { statusEntryOf } from "./mergedList";

/** A card's height (h-36); drawn rows are measured. */
const CARD_PX = 144;

type CardActions = Omit<ItemCardProps, "entry" | "store" | "canRetry">;

export interface VectorFileListProps extends CardActions {
  entries: readonly DisplayEntry[];
  statuses: AttachmentStatuses;
  retryable: ReadonlySet<string>;
}

/**
 * The grid of cards. Only the rows in and near view are drawn, and a status message redraws the one
 * card it is about (the cards are memoised on their own entry and status).
 */
export function VectorFileList({ entries, statuses, retryable, ...actions }: VectorFileListProps) {
  const { gridRef, indexes, style } = useWindowedGrid<HTMLUListElement>({ count: entries.length, estimateRowHeight: CARD_PX });
  return (
    <ul ref={gridRef} aria-label="Files" className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3" style={style}>
      {indexes.map((i) => {
        const entry = entries[i];
        return (
          <ItemCard
            key={entry.client_id ?? entry.id ?? `${entry.name}-${i}`}
            entry={entry}
            store={statusEntryOf(statuses, entry)}
            canRetry={entry.client_id !== undefined && retryable.has(entry.client_id)}
            {...actions}
          />
        );
      })}
    </ul>
  );
}
