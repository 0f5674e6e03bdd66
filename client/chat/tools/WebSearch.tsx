import { LinkPreviw } from "./LinkPreviw";
import { webSearchUrls } from "./searchResults";
import { ToolSection } from "./ToolSection";

/** Result of a web search: one link chip per page found. */
export function WebSearch({ result }: { result: unknown }) {
  const urls = webSearchUrls(result);
  return (
    <div>
      <div className="text-sm text-gray-500">Ricerca sul web</div>
      <ToolSection title={`Find ${urls.length} relevant page`}>
        {urls.map((url, i) => (
          <LinkPreviw key={`${i}-${url}`} url={url} linkToPreview />
        ))}
      </ToolSection>
    </div>
  );
}
