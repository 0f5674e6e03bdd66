import { hostNameOf } from "./addresses";
import { FetchPreview } from "./FetchPreview";
import { readFetchResult } from "./searchResults";
import { ToolSection } from "./ToolSection";

/** Result of a page fetch: the page's preview, or why it failed. */
export function Fetch({ result }: { result: unknown }) {
  const page = readFetchResult(result);
  if (!page.success) {
    return (
      <div className="text-sm">
        <div className="text-gray-700">Fetch Failed</div>
        <div className="text-red-600">{page.error ?? "Unknown error occurred"}</div>
      </div>
    );
  }
  return (
    <div>
      <div className="text-sm text-gray-500">Fetched Content</div>
      <ToolSection title={`${page.title ?? "Fetched content"} - ${hostNameOf(page.url)}`}>
        <FetchPreview url={page.url} description={page.description} />
      </ToolSection>
    </div>
  );
}
