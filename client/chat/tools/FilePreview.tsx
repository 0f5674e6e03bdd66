import { FileText } from "lucide-react";
import { safeWebAddress } from "./addresses";

/** A cited document: its full address, opening in a new window. */
export function FilePreview({ address }: { address: string }) {
  return (
    <a
      href={safeWebAddress(address)}
      target="_blank"
      rel="noopener noreferrer"
      className="flex max-w-full items-center gap-2 rounded-lg bg-gray-100 px-3 py-2 text-sm text-gray-800 hover:bg-gray-200"
    >
      <FileText aria-hidden className="size-4 shrink-0" />
      <span className="break-all">{address}</span>
    </a>
  );
}
