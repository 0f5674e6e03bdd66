import { FileText, Folder } from "lucide-react";
import { memo } from "react";
import { Link } from "react-router";
import { isPlaceholder, type ContextItem } from "./contextItems";

type Props = {
  title: string;
  items: readonly ContextItem[];
  /** How many of the items to draw; the count in the title is always all of them. */
  limit: number;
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

/** One section of the index: its title with the count, then a grid of cards. */
export function ContextGrid({ title, items, limit, linkPrefix, kind }: Props) {
  if (items.length === 0) return null;
  return (
    <section aria-label={title}>
      <h2 className="mb-3 text-base font-semibold text-gray-900">
        {title} ({items.length})
      </h2>
      <ul className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
        {items.slice(0, limit).map((item) => (
          <li key={item.id}>
            <ContextCard item={item} href={linkPrefix + item.id} kind={kind} />
          </li>
        ))}
      </ul>
    </section>
  );
}
