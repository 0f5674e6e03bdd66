import { AlertCircle, CheckCircle2, FileText } from "lucide-react";
import { Spinner } from "../../core/ui/Spinner";
import type { ToolInvocation } from "../engine/types";
import { progressLine, readArtifactResult, sectionsLine, type ArtifactResult } from "./artifactProgress";
import { EditorLink } from "./EditorLink";
import { useArtifactProgress } from "./useArtifactProgress";

function Failure({ text }: { text: string }) {
  return (
    <div className="flex items-center gap-2 text-sm text-red-600">
      <AlertCircle aria-hidden className="size-4 shrink-0" />
      <span>{text}</span>
    </div>
  );
}

function ArtifactCard({ chatId, result }: { chatId: string; result: ArtifactResult }) {
  const { progress, saved, recordError, isCompleted, editorId } = useArtifactProgress(chatId, result);
  if (recordError) return <Failure text={recordError} />;
  if (!result.success) return <Failure text={result.error ?? "Errore sconosciuto"} />;
  const sections = sectionsLine(progress, saved);
  return (
    <div className="flex max-w-md flex-col gap-2 rounded-lg border border-gray-200 p-3" data-testid="artifact-card">
      <div className="flex items-center gap-2">
        <FileText aria-hidden className="size-5 shrink-0 text-gray-600" />
        <span className="flex-1 font-medium">{result.documentTitle ?? "Generazione documento..."}</span>
        {isCompleted && <CheckCircle2 aria-label="completato" className="size-5 text-green-600" />}
      </div>
      {!isCompleted && (
        <div className="flex items-center gap-2 text-sm text-gray-600">
          <Spinner className="size-4 text-gray-500" />
          <span>{progressLine(progress, saved)}</span>
        </div>
      )}
      {sections && <div className="text-xs text-gray-500">{sections}</div>}
      {isCompleted && editorId && <EditorLink editorId={editorId} chatId={chatId} result={result} />}
    </div>
  );
}

/** A document the assistant is writing: its progress, then a link to open it. */
export function ArtifactMinimal({ invocation, chatId }: { invocation: ToolInvocation; chatId: string }) {
  // The engine never produces "error", but a stored message may carry it.
  const state: string = invocation.state;
  if (state === "error") return <Failure text={readArtifactResult((invocation as { result?: unknown }).result).error ?? "Errore"} />;
  if (invocation.state !== "result") {
    return (
      <div className="flex items-center gap-2 text-sm text-gray-500">
        <Spinner className="size-4 text-gray-500" />
        <span>Preparazione documento...</span>
      </div>
    );
  }
  return <ArtifactCard chatId={chatId} result={readArtifactResult(invocation.result)} />;
}
