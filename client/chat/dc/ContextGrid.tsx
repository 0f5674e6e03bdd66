import { FileText, Folder } from "lucide-react";
import { memo } from "react";
import { Link } from "react-router";
import { useWindowedGrid } from "../../core/hooks/useWindowedGrid";
import { isPlaceholder, type ContextItem } from "./contextItems";

type Props = {
  title: string;
  items: readonly ContextItem[];
  linkPrefix: string;
  kind: "folder" | "template";
};

const ContextCard = memo(function ContextCard({ item, href, kind }: { item: ContextItem; href: string; kind: Props["kind"] }) {
  const Icon = kind === "folder" ? Folder : FileText;
  const body = (
    <>
      <span className="flex size-10 shrink-0 items-center justify-center overflow-hidden rounded-lg bg-gray-50">
        {item.image ? <img src={item.image} alt="" className="size-full object-cover" /> : <Icon className="size-5 text-gray-500" data-icon={kind} />}
      </span>
      <span className="flex min-w-0 flex-col">
        <span className="truncate text-sm font-medium text-gray-900">{item.name}</span>
        <span className="line-clamp-2 text-xs text-gray-500">{item.desc}</span>
      </span>
    </>
  );
  const frame = "flex h-full items-start gap-3 rounded-xl border border-gray-100 bg-white p-4";
  // A placeholder has no screen yet: it shows where the new item will be, without a link.
  if (isPlaceholder(item)) {
    return (
      <div className={`${frame} animate-pulse`} aria-busy="true" data-placeholder={item.id}>
        {body}
      </div>
    );
  }
  return (
    <Link to={href} className={`${frame} transition hover:border-gray-200 hover:shadow-sm`}>
      {body}
    </Link>
  );
});

/** A card's height with a two-line description; drawn rows are measured. */
const CARD_PX = 86;

/**
 * One section of the index: its title with the count, then a grid of which only the rows in and near
 * view are drawn. Memoised, so a keystroke redraws it once, when the search it shows changes.
 */
export const ContextGrid = memo(function ContextGrid({ title, items, linkPrefix, kind }: Props) {
  const { gridRef, indexes, style } = useWindowedGrid<HTMLUListElement>({ count: items.length, estimateRowHeight: CARD_PX });
  if (items.length === 0) return null;
  return (
    <section aria-label={title}>
      <h2 className="mb-3 text-base font-semibold text-gray-900">
        {title} ({items.length})
      </h2>
      <ul ref={gridRef} style={style} className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
        {/* Cards hold no state of their own: a search reuses them in place, which costs far less than new ones. */}
        {indexes.map((i) => (
          <li key={i}>
            <ContextCard item={items[i]} href={linkPrefix + items[i].id} kind={kind} />
          </li>
        ))}
      </ul>
    </section>
  );
});
