import { Database } from "lucide-react";
import { Link } from "react-router";
import { ScrollingName } from "../../core/ui/ScrollingName";

type Props = { name: string; desc?: string | null; image?: string | null; selected: boolean; onToggle: () => void; moreHref?: string };

/** One choice of the knowledge-base grid; pressing it selects or unselects it. */
export function VectorCard({ name, desc, image, selected, onToggle, moreHref }: Props) {
  return (
    <div className={`group flex flex-col gap-1 rounded-xl border bg-white p-3 ${selected ? "border-blue-500 ring-2 ring-blue-500" : "border-gray-200 hover:border-gray-400"}`}>
      <button type="button" aria-pressed={selected} onClick={onToggle} className="flex flex-col gap-1 text-left">
        {image ? <img src={image} alt="" className="size-8 rounded object-cover" /> : <Database aria-hidden className="size-8 text-gray-500" />}
        <ScrollingName name={name} className="text-sm font-semibold" />
        {desc && <span className="line-clamp-2 text-xs text-gray-500">{desc}</span>}
      </button>
      {moreHref && (
        <Link to={moreHref} className="self-start text-xs text-blue-600 hover:underline">
          See more
        </Link>
      )}
    </div>
  );
}
