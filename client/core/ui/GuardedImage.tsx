import { ImageOff } from "lucide-react";
import { useState, type ImgHTMLAttributes } from "react";
import { blockedImageHost } from "./imagePolicy";

type GuardedImageProps = Omit<ImgHTMLAttributes<HTMLImageElement>, "src"> & {
  src: string;
  boxAddress: string;
  /** Icon only, for pictures the size of an icon. */
  compact?: boolean;
};

/** A picture from content: from the app or the appliance at once, from anywhere else after a click on a placeholder naming its host. */
export function GuardedImage({ src, boxAddress, compact = false, ...image }: GuardedImageProps) {
  const [allowed, setAllowed] = useState(false);
  const host = blockedImageHost(src, boxAddress);
  if (host === null || allowed) return <img {...image} src={src} />;
  const label = `Carica immagine da ${host}`;
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={() => setAllowed(true)}
      className="inline-flex max-w-full items-center gap-1 rounded border border-dashed border-gray-300 bg-gray-50 px-1.5 py-0.5 text-xs text-gray-600 hover:bg-gray-100"
    >
      <ImageOff className="size-3.5 shrink-0" aria-hidden />
      {!compact && <span className="truncate">{host}</span>}
    </button>
  );
}
