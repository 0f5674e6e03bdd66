import { useParams } from "react-router";
import { useQuery } from "../../core/transport/hooks";
import { NoneFallback } from "../../core/ui/NoneFallback";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { DocumentEditor, type DocumentRecord } from "./DocumentEditor";

export function EditorSkeleton() {
  return (
    <div role="status" aria-busy="true" aria-label="Caricamento documento" className="mx-auto mt-16 max-w-3xl space-y-3 px-12">
      {Array.from({ length: 12 }, (_, i) => (
        <div key={i} className={`h-4 animate-pulse rounded bg-gray-200 ${i % 3 === 2 ? "w-2/3" : "w-full"}`} />
      ))}
    </div>
  );
}

/** "/inter/editor/:editorId": the document as the appliance holds it now (never an older cached copy). */
export function EditorView() {
  const { editorId = "" } = useParams();
  const record = useQuery("editor.get", editorId, { staleTime: 0, refetchOnWindowFocus: false });
  const settled = record.isFetchedAfterMount || record.isError;
  if (!settled) return <ScreenFrame>{<EditorSkeleton />}</ScreenFrame>;
  if (!record.data) return <NoneFallback type="Documento" />;
  return <DocumentEditor key={editorId} record={record.data as DocumentRecord} />;
}
