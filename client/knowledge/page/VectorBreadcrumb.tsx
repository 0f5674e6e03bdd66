import { ChevronRight } from "lucide-react";
import { breadcrumbTarget } from "./folderPath";

export interface VectorBreadcrumbProps {
  collectionName: string;
  segments: readonly string[];
  onOpen: (folder: string) => void;
}

/** The way back up: the collection, then each folder of the path; the last one is where the user is. */
export function VectorBreadcrumb({ collectionName, segments, onOpen }: VectorBreadcrumbProps) {
  const crumb = "rounded px-1.5 py-0.5 hover:bg-gray-100";
  return (
    <nav aria-label="Breadcrumb" className="flex flex-wrap items-center gap-1 text-sm text-gray-600">
      <button type="button" className={crumb} onClick={() => onOpen("")}>
        {collectionName}
      </button>
      {segments.map((segment, index) => (
        <span key={index} className="flex items-center gap-1">
          <ChevronRight aria-hidden className="size-3.5 text-gray-400" />
          <button
            type="button"
            className={`${crumb} ${index === segments.length - 1 ? "font-medium text-gray-900" : ""}`}
            aria-current={index === segments.length - 1 ? "page" : undefined}
            onClick={() => onOpen(breadcrumbTarget(segments, index))}
          >
            {segment}
          </button>
        </span>
      ))}
    </nav>
  );
}
