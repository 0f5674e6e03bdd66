// A card under the link the pointer rests on: a document card for files, otherwise the page's
// title, description and picture as the appliance reads them.
import { useEffect, useRef, useState } from "react";
import { FileText } from "lucide-react";
import { useTRPCUtils } from "../../../core/transport/hooks";
import { GuardedImage } from "../../../core/ui/GuardedImage";
import { useBoxAddress } from "../../appLayer";
import type { OpenGraph } from "../../../core/transport/catalogue";
import { cardLabel, cardPosition, hostOf, isDocumentLink } from "./linkCard";

type Hovered = { href: string; label: string; left: number; top: number };
type Metadata = { title?: string; description?: string; image?: string };

const openDelayMs = 500;
const closeDelayMs = 300;

function readMetadata(answer: unknown): Metadata | null {
  if (!answer || typeof answer !== "object") return null;
  const record = answer as OpenGraph & { og?: OpenGraph | null };
  const source = record.title || record.description || record.image ? record : (record.og ?? null);
  if (!source) return null;
  const text = (value: unknown) => (typeof value === "string" && value ? value : undefined);
  return { title: text(source.title), description: text(source.description), image: text(source.image) };
}

export function LinkHoverCard({ container }: { container: HTMLElement | null }) {
  const utils = useTRPCUtils();
  const { boxAddress } = useBoxAddress();
  const [hovered, setHovered] = useState<Hovered | null>(null);
  const [metadata, setMetadata] = useState<Map<string, Metadata | null>>(() => new Map());
  const openTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const closeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const asked = useRef(new Set<string>());

  useEffect(() => {
    if (!container) return;
    const over = (event: MouseEvent) => {
      const link = (event.target as Element | null)?.closest?.("a[href]");
      if (!link || !container.contains(link)) return;
      clearTimeout(closeTimer.current);
      clearTimeout(openTimer.current);
      openTimer.current = setTimeout(() => {
        const href = link.getAttribute("href") ?? "";
        const box = link.getBoundingClientRect();
        setHovered({ href, label: cardLabel(link.textContent ?? ""), ...cardPosition(box, window.innerWidth) });
        if (isDocumentLink(href) || asked.current.has(href)) return;
        asked.current.add(href);
        utils
          .fetch("chat.getOg", { url: href })
          .then((answer) => setMetadata((known) => new Map(known).set(href, readMetadata(answer))))
          .catch(() => setMetadata((known) => new Map(known).set(href, null)));
      }, openDelayMs);
    };
    const out = (event: MouseEvent) => {
      if (!(event.target as Element | null)?.closest?.("a[href]")) return;
      clearTimeout(openTimer.current);
      closeTimer.current = setTimeout(() => setHovered(null), closeDelayMs);
    };
    container.addEventListener("mouseover", over);
    container.addEventListener("mouseout", out);
    return () => {
      container.removeEventListener("mouseover", over);
      container.removeEventListener("mouseout", out);
      clearTimeout(openTimer.current);
      clearTimeout(closeTimer.current);
    };
  }, [container, utils]);

  if (!hovered) return null;
  const { href, label } = hovered;
  const known = metadata.get(href);
  return (
    <div
      role="tooltip"
      className="fixed z-[100] w-[300px] rounded-lg border border-gray-200 bg-white p-3 text-sm shadow-lg"
      style={{ left: hovered.left, top: hovered.top }}
      onMouseEnter={() => clearTimeout(closeTimer.current)}
      onMouseLeave={() => (closeTimer.current = setTimeout(() => setHovered(null), closeDelayMs))}
    >
      {isDocumentLink(href) ? (
        <div className="flex gap-2">
          <FileText aria-hidden className="size-5 shrink-0 text-blue-600" />
          <div className="min-w-0">
            <p className="text-xs text-gray-500">Document</p>
            <p className="font-medium">{label}</p>
            <p className="truncate text-xs text-gray-500">{href}</p>
          </div>
        </div>
      ) : known === undefined ? (
        <div className="space-y-2" aria-label="Caricamento">
          <div className="h-3 w-2/3 animate-pulse rounded bg-gray-200" />
          <div className="h-3 w-full animate-pulse rounded bg-gray-200" />
        </div>
      ) : known ? (
        <div>
          {known.image && (
            <GuardedImage
              src={known.image}
              boxAddress={boxAddress}
              alt=""
              className="mb-2 max-h-32 w-full rounded object-cover"
              onError={(event) => (event.currentTarget.style.display = "none")}
            />
          )}
          <p className="font-medium">{known.title ?? label}</p>
          {known.description && <p className="mt-1 line-clamp-3 text-gray-600">{known.description}</p>}
          <p className="mt-1 text-xs text-gray-500">{hostOf(href)}</p>
        </div>
      ) : (
        <div>
          <p className="font-medium">{label}</p>
          <p className="text-xs text-gray-500">{hostOf(href)}</p>
          <a href={href} target="_blank" rel="noopener noreferrer" className="mt-1 inline-block text-blue-600 underline">
            Open link
          </a>
        </div>
      )}
    </div>
  );
}
