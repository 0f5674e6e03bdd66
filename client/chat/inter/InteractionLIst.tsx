import { MessageSquare, Star } from "lucide-react";
import { AnimatePresence } from "motion/react";
import { memo, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import { useDeleteInteraction } from "../../core/navigation/useDeleteInteraction";
import { useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { ConfirmDialog } from "../../core/ui/ConfirmDialog";
import { SearchField } from "../../core/ui/SearchField";
import { useWindowedGrid } from "../../core/hooks/useWindowedGrid";
import { InteractionCard } from "./InteractionCard";
import { displayName, emptyHint, isChat, splitInteractions, type InteractionItem } from "./interactions";
import { useToggleLove } from "./useToggleLove";

/** A card's height (p-4 around a 40 px icon, with its border); drawn rows are measured. */
const CARD_PX = 74;

type SectionProps = {
  favourite: boolean;
  items: readonly InteractionItem[];
  deleting: ReadonlySet<string>;
  onToggleLove: (item: InteractionItem) => void;
  onDelete: (item: InteractionItem) => void;
  animated: boolean;
};

/**
 * One section: its title with the count, then a grid of which only the rows in and near view are
 * drawn. Memoised, so a keystroke redraws it once, when the search it shows changes.
 */
const Section = memo(function Section({ favourite, items, deleting, onToggleLove, onDelete, animated }: SectionProps) {
  const { gridRef, indexes, style } = useWindowedGrid<HTMLUListElement>({ count: items.length, estimateRowHeight: CARD_PX });
  const title = favourite ? "I miei preferiti" : "Le mie interazioni";
  // Animated cards follow their item; search results reuse the cards in place, which costs far less than new ones.
  const cards = indexes.map((i) => (
    <InteractionCard
      key={animated ? items[i].id : i}
      item={items[i]}
      favourite={favourite}
      deleting={deleting.has(items[i].id)}
      onToggleLove={onToggleLove}
      onDelete={onDelete}
      animated={animated}
    />
  ));
  return (
    <section aria-label={title}>
      <h2 className="mb-3 flex items-center gap-2 text-base font-semibold text-gray-900">
        {favourite && <Star className="size-4 fill-purple-500 text-purple-500" />}
        {title} ({items.length})
      </h2>
      <ul ref={gridRef} style={style} className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
        {animated ? (
          <AnimatePresence initial={false} mode="popLayout">
            {cards}
          </AnimatePresence>
        ) : (
          cards
        )}
      </ul>
    </section>
  );
});

/**
 * Deletes after the user confirms, with the sidebar's rules (one at a time, leaving the open item
 * first, nothing removed before the server answers, a failure said); this list is fetched again
 * once the deletion settles.
 */
function useDeleteFromList() {
  const utils = useTRPCUtils();
  const { remove, deleting } = useDeleteInteraction();
  const wasDeleting = useRef(false);
  useEffect(() => {
    if (wasDeleting.current && deleting.size === 0) void utils.invalidate("interaction.getAll");
    wasDeleting.current = deleting.size > 0;
  }, [deleting, utils]);
  const [asking, setAsking] = useState<InteractionItem | null>(null);
  const confirm = asking && (
    <ConfirmDialog
      open
      title={isChat(asking) ? "Delete this chat?" : "Delete this document?"}
      description={`"${displayName(asking)}" is deleted permanently.`}
      confirmText="Delete"
      destructive
      onCancel={() => setAsking(null)}
      onConfirm={() => {
        setAsking(null);
        remove({ id: asking.id, name: displayName(asking), url: asking.link, type: isChat(asking) ? "chat" : "editor" });
      }}
    />
  );
  return { onDelete: setAsking, confirm, deleting };
}

/** Search by name, favourites in their own section at the top, then everything else. */
export function InteractionLIst() {
  const [query, setQuery] = useState("");
  const shownQuery = useDeferredValue(query);
  const list = useQuery("interaction.getAll");
  const toggleLove = useToggleLove();
  const onToggleLove = useCallback((item: InteractionItem) => void toggleLove(item), [toggleLove]);
  const { onDelete, confirm, deleting } = useDeleteFromList();
  const { favourites, others } = useMemo(() => splitInteractions(list.data, shownQuery), [list.data, shownQuery]);
  // Typing a search redraws the results at once; the full list animates its changes.
  const animated = shownQuery.trim() === "";
  const sectionProps = { deleting, onToggleLove, onDelete, animated };

  return (
    <div className="relative flex h-full flex-col">
      {confirm}
      <div className="h-[200px] shrink-0 bg-gradient-to-br from-blue-50 via-sky-50 to-indigo-100">
        <div className="mx-auto flex h-full max-w-2xl items-start px-6 pt-10">
          <SearchField label="Cerca nelle mie interazioni" value={query} onChange={setQuery} />
        </div>
      </div>
      <div className="relative -mt-20 mx-4 mb-4 min-h-0 flex-1 overflow-auto rounded-2xl bg-white p-6 shadow-sm">
        {list.data && (
          <div className="flex flex-col gap-8">
            {favourites.length > 0 && <Section favourite items={favourites} {...sectionProps} />}
            {others.length > 0 && <Section favourite={false} items={others} {...sectionProps} />}
            {favourites.length + others.length === 0 && (
              <div className="flex flex-col items-center gap-2 py-16 text-center">
                <MessageSquare className="size-12 text-gray-300" />
                <p className="font-medium text-gray-800">Nessuna interazione trovata</p>
                <p className="text-sm text-gray-500">{emptyHint(shownQuery)}</p>
              </div>
            )}
          </div>
        )}
      </div>
    </div>
  );
}
