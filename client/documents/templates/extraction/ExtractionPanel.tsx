import { ChevronDown, ChevronRight, FileUp, LoaderCircle, X } from "lucide-react";
import { useState } from "react";
import { useDropzone } from "react-dropzone";
import type { ExtractionPreferences, ExtractionType } from "./extractionProgress";
import type { useTemplateExtraction } from "./useTemplateExtraction";

const accept = {
  "application/pdf": [".pdf"],
  "application/vnd.openxmlformats-officedocument.wordprocessingml.document": [".docx"],
  "application/msword": [".doc"],
  "application/vnd.ms-powerpoint": [".ppt"],
  "application/vnd.openxmlformats-officedocument.presentationml.presentation": [".pptx"],
  "image/png": [".png"],
  "image/jpeg": [".jpg", ".jpeg"],
};

const detailLevels: [ExtractionType, string][] = [
  ["minimal", "Minimal - Essential sections only"],
  ["standard", "Standard - Major sections"],
  ["detailed", "Detailed - All sections"],
];

const field = "mt-1 w-full rounded-md border border-gray-300 px-3 py-2 text-sm outline-none focus:border-blue-500";

function AdvancedOptions({ preferences, onChange, disabled }: { preferences: ExtractionPreferences; onChange: (next: ExtractionPreferences) => void; disabled: boolean }) {
  const [unfolded, setUnfolded] = useState(false);
  const set = (change: Partial<ExtractionPreferences>) => onChange({ ...preferences, ...change });
  return (
    <div className="rounded-md border border-gray-200">
      <button type="button" aria-expanded={unfolded} onClick={() => setUnfolded(!unfolded)} className="flex w-full items-center gap-1 px-3 py-2 text-sm font-medium">
        {unfolded ? <ChevronDown aria-hidden className="size-4" /> : <ChevronRight aria-hidden className="size-4" />}
        Advanced Options
      </button>
      {unfolded && (
        <fieldset disabled={disabled} className="space-y-3 px-3 pb-3">
          <label className="block text-sm font-medium">
            Extraction Detail
            <select className={field} value={preferences.extractionType} onChange={(e) => set({ extractionType: e.target.value as ExtractionType })}>
              {detailLevels.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
          <label className="block text-sm font-medium">
            Focus Areas
            <input className={field} value={preferences.focusAreas} placeholder="e.g., payment terms, legal clauses" onChange={(e) => set({ focusAreas: e.target.value })} />
          </label>
          <label className="block text-sm font-medium">
            Special Instructions
            <textarea className={field} rows={2} value={preferences.specialInstructions} placeholder="e.g., merge similar sections" onChange={(e) => set({ specialInstructions: e.target.value })} />
          </label>
        </fieldset>
      )}
    </div>
  );
}

/** Upload documents and let the appliance derive the template's sections from them. */
export function ExtractionPanel({ extraction }: { extraction: ReturnType<typeof useTemplateExtraction> }) {
  const { files, extracting, progress } = extraction;
  const { getRootProps, getInputProps, isDragActive } = useDropzone({ accept, multiple: true, disabled: extracting, onDrop: (chosen) => chosen.length && extraction.choose(chosen) });
  return (
    <section aria-label="Extract Template from Document" className="space-y-4 rounded-xl border border-blue-200 bg-blue-50/40 p-5">
      <div className="flex items-center justify-between">
        <h2 className="font-semibold">Extract Template from Document</h2>
        <button type="button" aria-label="Close" disabled={extracting} onClick={extraction.close} className="rounded p-1 hover:bg-gray-100 disabled:opacity-50">
          <X aria-hidden className="size-4" />
        </button>
      </div>
      <div
        {...getRootProps({
          role: "button",
          "aria-label": "Documents to extract from",
          className: `flex cursor-pointer flex-col items-center gap-1 rounded-lg border-2 border-dashed bg-white p-6 text-center text-sm ${isDragActive ? "border-blue-500" : "border-gray-300"}`,
        })}
      >
        <input {...getInputProps()} data-testid="extraction-input" />
        <FileUp aria-hidden className="size-6 text-gray-400" />
        {isDragActive ? (
          <p>Drop files here</p>
        ) : (
          <>
            <p>Drop files or click to upload</p>
            <p className="text-xs text-gray-500">PDF, Word, PowerPoint, or images</p>
          </>
        )}
      </div>
      {files.length > 0 && (
        <ul aria-label="Chosen documents" className="space-y-1 text-sm">
          {files.map((file, index) => (
            <li key={`${index}-${file.name}`} className="truncate">
              {file.name}
            </li>
          ))}
        </ul>
      )}
      {progress && (
        <div role="status" className="space-y-2">
          <p className="flex items-center gap-2 text-sm">
            <LoaderCircle aria-hidden className="size-4 animate-spin" />
            {progress.message || "Processing..."}
          </p>
          {progress.percentage !== undefined && (
            <div role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={progress.percentage} className="h-2 overflow-hidden rounded bg-gray-200">
              <div className="h-full bg-blue-500 transition-all" style={{ width: `${Math.min(100, Math.max(0, progress.percentage))}%` }} />
            </div>
          )}
        </div>
      )}
      {files.length > 0 && (
        <>
          <AdvancedOptions preferences={extraction.preferences} onChange={extraction.setPreferences} disabled={extracting} />
          <div className="flex justify-end gap-2">
            <button type="button" disabled={extracting} onClick={extraction.close} className="rounded-md border border-gray-300 px-3 py-1.5 text-sm hover:bg-gray-50 disabled:opacity-60">
              Cancel
            </button>
            <button
              type="button"
              aria-busy={extracting}
              disabled={extracting}
              onClick={() => void extraction.run()}
              className="inline-flex items-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:opacity-60"
            >
              {extracting && <LoaderCircle aria-hidden className="size-4 animate-spin" />}
              Extract
            </button>
          </div>
        </>
      )}
    </section>
  );
}
