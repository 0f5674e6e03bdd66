import { Package } from "lucide-react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { GuardedImage } from "../../core/ui/GuardedImage";
import type { IconChoice } from "../model/iconChoice";

/** A plugin's picture (a remote one after a click on its placeholder), symbol, or the package icon. */
export function PluginIcon({ choice, className = "size-10 text-xl" }: { choice: IconChoice; className?: string }) {
  const { boxAddress } = useBoxAddress();
  return (
    <span aria-hidden={choice.kind !== "image"} className={`flex shrink-0 items-center justify-center overflow-hidden rounded-lg bg-gray-100 ${className}`}>
      {choice.kind === "image" ? (
        <GuardedImage src={choice.url} boxAddress={boxAddress} compact alt="" referrerPolicy="no-referrer" className="size-full object-cover" />
      ) : choice.kind === "symbol" ? (
        choice.text
      ) : (
        <Package className="size-5 text-gray-500" />
      )}
    </span>
  );
}
