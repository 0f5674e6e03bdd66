import { memo } from "react";
import type { AttachmentStatusEntry, AttachmentStatuses } from "../status/taskUpdate";
import type { DisplayEntry } from "./fileState";
import { ItemCard, type ItemCardProps } from "./ItemCard";
import { statusEntryOf } from "./mergedList";

/** Cards per block: a status message redraws the one block that holds its file. */
const BLOCK = 50;

type CardActions = Omit<ItemCardProps, "entry" | "store" | "canRetry">;

interface BlockProps extends CardActions {
  entries: readonly DisplayEntry[];
  stores: readonly (AttachmentStatusEntry | undefined)[];
  retryable: ReadonlySet<string>;
}

const sameItems = <T,>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((item, i) => item === b[i]);

const CardBlock = memo(
  function CardBlock({ entries, stores, retryable, ...actions }: BlockProps) {
    return entries.map((entry, i) => (
      <ItemCard
        key={entry.client_id ?? entry.id ?? `${entry.name}-${i}`}
        entry={entry}
        store={stores[i]}
        canRetry={entry.client_id !== undefined && retryable.has(entry.client_id)}
        {...actions}
      />
    ));
  },
  (before, after) =>
    sameItems(before.entries, after.entries) &&
    sameItems(before.stores, after.stores) &&
    before.retryable === after.retryable &&
    before.address === after.address &&
    before.onOpenFolder === after.onOpenFolder &&
    before.onOpenFile === after.onOpenFile &&
    before.onRetry === after.onRetry &&
    before.onDismiss === after.onDismiss,
);

export interface VectorFileListProps extends CardActions {
  entries: readonly DisplayEntry[];
  statuses: AttachmentStatuses;
  retryable: ReadonlySet<string>;
}

/** The grid of cards, drawn in blocks. */
export function VectorFileList({ entries, statuses, retryable, ...actions }: VectorFileListProps) {
  const blocks: { start: number; entries: DisplayEntry[]; stores: (AttachmentStatusEntry | undefined)[] }[] = [];
  for (let start = 0; start < entries.length; start += BLOCK) {
    const slice = entries.slice(start, start + BLOCK);
    blocks.push({ start, entries: slice, stores: slice.map((entry) => statusEntryOf(statuses, entry)) });
  }
  return (
    <ul aria-label="Files" className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3">
      {blocks.map((block) => (
        <CardBlock key={block.start} entries={block.entries} stores={block.stores} retryable={retryable} {...actions} />
      ))}
    </ul>
  );
}
