import { Package } from "lucide-react";
import type { IconChoice } from "../model/iconChoice";

/** A plugin's picture, symbol, or the package icon. */
export function PluginIcon({ choice, className = "size-10 text-xl" }: { choice: IconChoice; className?: string }) {
  return (
    <span aria-hidden className={`flex shrink-0 items-center justify-center overflow-hidden rounded-lg bg-gray-100 ${className}`}>
      {choice.kind === "image" ? (
        <img src={choice.url} alt="" referrerPolicy="no-referrer" className="size-full object-cover" />
      ) : choice.kind === "symbol" ? (
        choice.text
      ) : (
        <Package className="size-5 text-gray-500" />
      )}
    </span>
  );
}
