import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { citationAddress } from "./addresses";
import { FilePreview } from "./FilePreview";
import { readCitations } from "./searchResults";
import { collectionIdOf, DOCUMENT_SEARCH_PREFIX } from "./toolKind";
import { ToolSection } from "./ToolSection";
import { useCollectionName } from "./useCollectionName";

/** Result of a search in one collection: a chip per cited document. */
export function DocumentSearch({ toolName, result }: { toolName: string; result: unknown }) {
  const { boxAddress } = useBoxAddress();
  const name = useCollectionName(collectionIdOf(toolName, DOCUMENT_SEARCH_PREFIX));
  const found = readCitations(result);
  if (found.kind === "invalid") return <div className="text-sm text-red-600">Error parsing search results</div>;
  const header = <div className="text-sm text-gray-500">{`Ricerca nei documenti - ${name ?? ""}`}</div>;
  if (found.kind === "missing") {
    return (
      <div>
        {header}
        <div className="text-sm text-yellow-600">No documents found or invalid result format</div>
      </div>
    );
  }
  const count = found.citations.length;
  return (
    <div>
      {header}
      <ToolSection title={`Find ${count} relevant document${count === 1 ? "" : "s"}`}>
        {found.citations.map((citation, i) => (
          <FilePreview key={`${i}-${citation}`} address={citationAddress(citation, boxAddress)} />
        ))}
      </ToolSection>
    </div>
  );
}
