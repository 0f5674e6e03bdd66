import { AtSign, File, FileText, LoaderCircle, X } from "lucide-react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import type { Attachment } from "../engine/types";
import { attachmentTile, imageSource, type TileTheme } from "./attachmentTile";

export interface PreviewAttachmentProps {
  attachment: Attachment;
  isUploading?: boolean;
  status?: string;
  statusMessage?: string;
  progress?: number;
  wsStatus?: string;
  onRemove?: () => void;
}

const themes: Record<TileTheme, string> = {
  red: "border-red-300 bg-red-50 text-red-600",
  purple: "border-purple-300 bg-purple-50 text-purple-600",
  green: "border-green-300 bg-green-50 text-green-600",
  blue: "border-blue-300 bg-blue-50 text-blue-600",
  amber: "border-amber-300 bg-amber-50 text-amber-600",
  grey: "border-gray-200 bg-gray-100 text-gray-500",
};

/** An attachment as an 80 × 64 tile with its processing state, and its short name below. */
export function PreviewAttachment({ attachment, isUploading = false, onRemove, ...status }: PreviewAttachmentProps) {
  const { boxAddress } = useBoxAddress();
  const tile = attachmentTile({ attachment, isUploading, ...status });
  return (
    <div className="flex flex-col gap-1" data-testid="attachment-tile" data-state={tile.state ?? ""} data-theme={tile.theme}>
      <div className={`relative flex h-16 w-20 items-center justify-center overflow-hidden rounded-md border ${themes[tile.theme]} ${tile.pulsing ? "animate-pulse" : ""}`}>
        {tile.content === "spinner" && <LoaderCircle aria-label="Caricamento" className="size-5 animate-spin" />}
        {tile.content === "image" && (
          <img src={imageSource(attachment.url, boxAddress)} alt={attachment.name ?? "An image attachment"} className="size-full rounded-md object-cover" />
        )}
        {tile.content === "pdf" && <FileText className="size-6" />}
        {tile.content === "vector" && <AtSign className="size-6" />}
        {tile.content === "file" && <File className="size-6" />}
        {tile.progressBar !== undefined && (
          <div className="absolute bottom-0 left-0 h-1 bg-current transition-[width] duration-500 ease-out" style={{ width: `${tile.progressBar}%` }} />
        )}
        {tile.dot && <span className={`absolute top-1 right-1 size-2 rounded-full ${tile.dot === "green" ? "bg-green-500" : "bg-red-500"}`} />}
        {onRemove && (
          <button
            type="button"
            aria-label="Rimuovi"
            onClick={onRemove}
            className="absolute top-0.5 right-0.5 flex size-4 items-center justify-center rounded-full bg-red-500 text-white"
          >
            <X className="size-3" />
          </button>
        )}
      </div>
      <div className="max-w-20 truncate text-xs text-gray-500">{tile.caption}</div>
    </div>
  );
}
