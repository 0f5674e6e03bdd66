// The bar at the foot of the generation screen: live progress, where a generation failed, the
// document name and the send button.
import { AlertTriangle, Loader2, Send } from "lucide-react";
import { sectionShare, type GenerationState } from "./generationProgress";

type Props = { generation: GenerationState; name: string; onName: (name: string) => void; onSend: () => void };

export function GenerationBar({ generation, name, onName, onSend }: Props) {
  const { progress, failure, busy } = generation;
  const share = progress ? sectionShare(progress) : null;
  return (
    <div className="sticky bottom-0 space-y-2 border-t border-gray-200 bg-white px-6 py-3 [contain:content]">
      {progress && (
        <div role="status" aria-label="Document Generation" className="space-y-1 rounded-lg border border-blue-200 bg-blue-50 p-3 text-sm">
          <div className="flex items-center gap-2">
            <span className="font-semibold">Document Generation</span>
            <span className="rounded bg-blue-600 px-2 py-0.5 text-xs text-white">{progress.status}</span>
          </div>
          <p>{progress.message}</p>
          {share && (
            <>
              <div className="flex justify-between text-xs text-gray-600">
                <span>
                  Section {share.current} of {share.total}
                </span>
                <span>{share.percent}%</span>
              </div>
              <div className="h-2 overflow-hidden rounded bg-blue-100">
                <div className="h-full bg-blue-600 transition-[width]" style={{ width: `${share.percent}%` }} />
              </div>
            </>
          )}
          {progress.sectionName && <p className="text-xs text-gray-600">Working on: {progress.sectionName}</p>}
        </div>
      )}
      {failure && !busy && (
        <div role="alert" className="flex items-start gap-2 rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-800">
          <AlertTriangle aria-hidden className="mt-0.5 size-4 shrink-0" />
          <div className="flex-1">
            <p className="font-semibold">
              {failure.unconfirmed
                ? "La generazione non risulta in corso"
                : failure.sectionName
                  ? `La generazione si è fermata alla sezione ${failure.currentSection ?? ""} di ${failure.totalSections ?? ""}: ${failure.sectionName}`
                  : "La generazione si è fermata"}
            </p>
            <p>{failure.error}</p>
            <p className="text-xs">Le risposte sono salvate: riprendi quando vuoi.</p>
          </div>
          <button type="button" onClick={onSend} className="rounded-md bg-red-600 px-3 py-1 text-white hover:bg-red-700">
            Riprendi
          </button>
        </div>
      )}
      <div className="flex items-center gap-2">
        <input
          value={name}
          onChange={(event) => onName(event.target.value)}
          disabled={busy}
          aria-label="Nome del documento"
          className="min-w-0 flex-1 rounded-md border border-gray-300 px-3 py-2 disabled:bg-gray-100"
        />
        <button type="button" aria-label="Genera documento" onClick={onSend} disabled={busy} className="flex size-10 items-center justify-center rounded-full bg-blue-600 text-white disabled:opacity-60">
          {busy ? <Loader2 className="size-4 animate-spin" /> : <Send className="size-4" />}
        </button>
      </div>
    </div>
  );
}
