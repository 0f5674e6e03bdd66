import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { useQuery } from "../../core/transport/hooks";
import { GuardedImage } from "../../core/ui/GuardedImage";
import { hostNameOf, safeWebAddress } from "./addresses";

export interface LinkPreviwProps {
  url: string;
  /** Link to the address the preview names (web search) instead of `url` itself (fetch). */
  linkToPreview?: boolean;
}

const PREVIEW_QUERY = { retry: false, staleTime: Infinity } as const;

/** The page preview of an address; a failed or empty answer leaves it undefined. */
export function useLinkPreview(url: string) {
  const query = useQuery("chat.getOg", { url }, { ...PREVIEW_QUERY, enabled: safeWebAddress(url) !== undefined });
  return { og: query.data?.og ?? undefined, isLoading: query.isLoading };
}

/** A link chip: the page's image and site name, falling back to the address's host name. */
export function LinkPreviw({ url, linkToPreview = false }: LinkPreviwProps) {
  const { og, isLoading } = useLinkPreview(url);
  const { boxAddress } = useBoxAddress();
  if (isLoading) return <div className="h-12 w-40 animate-pulse rounded-lg bg-gray-200" data-testid="link-preview-loading" />;
  const href = (linkToPreview ? safeWebAddress(og?.url) : undefined) ?? safeWebAddress(url);
  const image = safeWebAddress(og?.image);
  const label = (typeof og?.site_name === "string" && og.site_name) || hostNameOf(url);
  return (
    <div className="flex max-w-xs items-center gap-2 rounded-lg bg-gray-100 px-3 py-2 text-sm text-gray-800 hover:bg-gray-200">
      {image && <GuardedImage src={image} boxAddress={boxAddress} compact alt="" className="size-6 rounded object-cover" />}
      <a href={href} target="_blank" rel="noopener noreferrer" className="truncate">
        {label}
      </a>
    </div>
  );
}
