import { Check, ExternalLink, File, FileSpreadsheet, FileText, Folder, Image, LoaderCircle, Presentation, RotateCw, X } from "lucide-react";
import { memo, type ReactNode } from "react";
import type { AttachmentStatusEntry } from "../status/taskUpdate";
import type { PhaseBadge } from "./folderEntries";
import { finishedExtension, phaseBadges, progressLine, withSocketStatus, type ActivePhase, type DisplayEntry } from "./fileState";

function iconOf(entry: DisplayEntry): ReactNode {
  const className = "size-8 shrink-0";
  if (entry.isDir) return <Folder className={`${className} text-amber-500`} />;
  const extension = entry.name.split(".").pop()?.toLowerCase() ?? "";
  if (extension === "pdf") return <FileText className={`${className} text-red-500`} />;
  if (extension === "doc" || extension === "docx") return <FileText className={`${className} text-blue-600`} />;
  if (extension === "xls" || extension === "xlsx") return <FileSpreadsheet className={`${className} text-green-600`} />;
  if (extension === "ppt" || extension === "pptx") return <Presentation className={`${className} text-orange-500`} />;
  if (extension === "jpg" || extension === "jpeg" || extension === "png") return <Image className={`${className} text-purple-500`} />;
  return <File className={`${className} text-gray-500`} />;
}

const BADGE_STYLE: Record<PhaseBadge, string> = {
  none: "bg-gray-100 text-gray-400",
  pending: "bg-gray-100 text-gray-500",
  in_progress: "bg-blue-100 text-blue-600",
  completed: "bg-green-100 text-green-700",
  failed: "bg-red-100 text-red-600",
};

function Badge({ phase, state, icon }: { phase: string; state: PhaseBadge; icon: ReactNode }) {
  const mark =
    state === "pending" || state === "in_progress" ? <LoaderCircle className="size-3 animate-spin" /> :
    state === "completed" ? <Check className="size-3" /> :
    state === "failed" ? <X className="size-3" /> : icon;
  return (
    <span role="img" title={`${phase}: ${state}`} aria-label={`${phase}: ${state}`} data-phase={phase} data-state={state} className={`flex size-6 items-center justify-center rounded-full ${BADGE_STYLE[state]}`}>
      {mark}
    </span>
  );
}

const FILL: Record<string, string> = { upload: "bg-sky-400", colpali: "bg-blue-500", graphrag: "bg-purple-500", none: "bg-gray-400" };

function fillOf(phase: ActivePhase): string {
  return FILL[phase ?? "none"];
}

export interface ItemCardProps {
  entry: DisplayEntry;
  store: AttachmentStatusEntry | undefined;
  /** Appliance address for "Open file"; empty when unknown. */
  address: string;
  onOpenFolder: (path: string) => void;
  onOpenFile: (url: string) => void;
  onRetry: (itemId: string) => void;
  onDismiss: (itemId: string) => void;
  canRetry: boolean;
}

function subtitleOf(entry: DisplayEntry): string {
  return entry.isDir ? `n.${entry.fileCount} files` : `${entry.sizeMB.toFixed(2)} MB`;
}

/** One file or folder of the collection, with its processing state. */
export const ItemCard = memo(function ItemCard({ entry: given, store, address, onOpenFolder, onOpenFile, onRetry, onDismiss, canRetry }: ItemCardProps) {
  const entry = withSocketStatus(given, store);
  const title = entry.name || "Processing file...";
  const line = entry.isDir ? undefined : progressLine(entry, store);
  const extension = line || entry.isDir ? undefined : finishedExtension(entry, store);
  const badges = phaseBadges(entry);
  const inFlight = entry.local === "uploading";
  const folderOpens = entry.isDir && !entry.local && entry.absolutePath;
  const fileUrl = address && entry.absolutePath ? `${address}/files${encodeURI(entry.absolutePath)}` : "";
  const heading = (
    <>
      {iconOf(entry)}
      <span className="min-w-0">
        <span className="block truncate text-sm font-medium" title={entry.path ?? title}>{title}</span>
        <span className="block text-xs text-gray-500">{subtitleOf(entry)}</span>
      </span>
    </>
  );
  return (
    <li
      data-testid="item-card"
      data-name={entry.name}
      data-state={entry.local === "failed" ? "upload-failed" : entry.status}
      className={`relative flex h-36 flex-col overflow-hidden rounded-lg border border-gray-200 bg-white [contain:strict] [content-visibility:auto] ${inFlight ? "opacity-60" : ""}`}
    >
      {folderOpens ? (
        <button type="button" onClick={() => onOpenFolder(entry.absolutePath ?? "")} className="flex items-center gap-3 p-3 text-left hover:bg-gray-50">
          {heading}
        </button>
      ) : (
        <div className="flex items-center gap-3 p-3">{heading}</div>
      )}
      {!entry.isDir && (
        <div className="flex items-center gap-1 px-3 pb-3">
          <Badge phase="Optimizing for Search" state={badges.search} icon={<FileText className="size-3" />} />
          <Badge phase="Processing Knowledge Graph" state={badges.graph} icon={<Folder className="size-3" />} />
          <span className="ml-auto flex items-center gap-1">
            {entry.local === "failed" ? (
              <>
                {canRetry && (
                  <button type="button" onClick={() => entry.client_id && onRetry(entry.client_id)} className="flex items-center gap-1 rounded px-2 py-1 text-xs text-blue-700 hover:bg-blue-50">
                    <RotateCw className="size-3" /> Retry
                  </button>
                )}
                <button type="button" aria-label={`Dismiss ${entry.name}`} onClick={() => entry.client_id && onDismiss(entry.client_id)} className="rounded p-1 text-gray-500 hover:bg-gray-100">
                  <X className="size-3.5" />
                </button>
              </>
            ) : (
              <button type="button" aria-label="Open file" title="Open file" disabled={!fileUrl} onClick={() => onOpenFile(fileUrl)} className="rounded p-1 text-gray-500 hover:bg-gray-100 disabled:opacity-30">
                <ExternalLink className="size-3.5" />
              </button>
            )}
          </span>
        </div>
      )}
      {entry.local === "failed" && (
        <p role="alert" title={entry.error} className="line-clamp-2 border-t border-red-100 bg-red-50 px-3 py-1 text-xs text-red-700" data-testid="upload-error">
          {entry.error || "Upload failed"}
          {!canRetry && " — choose the file again to retry"}
        </p>
      )}
      {line && (
        <div className="mt-auto" data-testid="progress-line">
          <p className="px-3 pb-1 text-xs text-gray-600">{line.text}</p>
          <div className="h-1 bg-gray-100">
            <div className={`h-full ${fillOf(line.phase)} transition-[width]`} style={{ width: `${line.width}%` }} />
          </div>
        </div>
      )}
      {extension && <p className="mt-auto border-t border-gray-100 px-3 py-1 text-[10px] font-semibold tracking-wide text-gray-600">{extension}</p>}
    </li>
  );
});
