// "Upload Documents": one slot per collection that takes context files.
import { Loader2, Trash2 } from "lucide-react";
import type { Slot, SlotView } from "./contextFiles";

type Props = { slots: { slot: Slot; view: SlotView }[]; onChoose: (slot: Slot, file: File) => void; onRemove: (slot: Slot) => void };

export function ContextFileSlots({ slots, onChoose, onRemove }: Props) {
  return (
    <section aria-label="Upload Documents" className="space-y-3 rounded-xl border border-gray-200 bg-white p-5">
      <header>
        <h3 className="font-semibold">Upload Documents</h3>
        <p className="text-xs text-gray-500">Upload PDF files to provide context for document generation</p>
      </header>
      {slots.map(({ slot, view }) => (
        <div key={slot.slotId} className="space-y-1">
          {view.fileName === null ? (
            <input type="file" accept=".pdf,application/pdf" aria-label={`File per ${slot.description || slot.collectionId}`} onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              if (file) onChoose(slot, file);
            }} className="text-sm" />
          ) : (
            <div data-file-state={view.loading ? "processing" : view.failed ? "failed" : "ready"} className={`flex items-center justify-between rounded-md border px-3 py-2 text-sm ${view.failed ? "border-red-300 bg-red-50 text-red-700" : "border-gray-200 bg-gray-50"}`}>
              <span className="truncate">{view.failed ? "Error to upload file" : view.fileName}</span>
              {view.loading ? (
                <Loader2 aria-label="Caricamento" className="size-4 animate-spin text-gray-500" />
              ) : (
                <button type="button" aria-label={`Rimuovi ${view.fileName}`} onClick={() => onRemove(slot)} className="rounded p-1 hover:bg-red-100">
                  <Trash2 className="size-4" />
                </button>
              )}
            </div>
          )}
          <p className="text-xs text-gray-500">{slot.description}</p>
        </div>
      ))}
    </section>
  );
}
