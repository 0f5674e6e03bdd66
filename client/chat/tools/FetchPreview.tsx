import { LinkPreviw, useLinkPreview } from "./LinkPreviw";

/** The fetched page's chip and its description (the preview's, else the page's own metadata). */
export function FetchPreview({ url, description }: { url: string; description?: string }) {
  const { og } = useLinkPreview(url);
  const shown = (typeof og?.description === "string" && og.description) || description;
  return (
    <div className="flex flex-col gap-2">
      <LinkPreviw url={url} />
      {shown && <p className="text-sm text-gray-600">{shown}</p>}
    </div>
  );
}
