import { useUploads } from "./useEnhancedUpload";

/** Overall progress of the current upload run, with cancel while it runs and clear once it is over. */
export function UploadSummary() {
  const { uploadState, error, cancelUpload, clearCompleted } = useUploads();
  const { totalFiles, uploadedFiles, failedFiles, isUploading } = uploadState;
  if (totalFiles === 0 && !error) return null;
  if (!isUploading && failedFiles === 0 && !error) return null;
  const settled = uploadedFiles + failedFiles;
  const percent = totalFiles > 0 ? Math.round((settled / totalFiles) * 100) : 0;
  return (
    <section aria-label="Upload progress" data-testid="upload-summary" className="rounded-lg border border-gray-200 bg-white p-3 text-sm">
      <div className="flex items-center gap-3">
        <span>
          {uploadedFiles.toLocaleString()} of {totalFiles.toLocaleString()} uploaded
          {failedFiles > 0 && <span className="text-red-600"> · {failedFiles.toLocaleString()} failed</span>}
        </span>
        <span className="ml-auto">
          {isUploading ? (
            <button type="button" onClick={cancelUpload} className="rounded px-2 py-1 text-gray-700 hover:bg-gray-100">
              Cancel
            </button>
          ) : (
            <button type="button" onClick={clearCompleted} className="rounded px-2 py-1 text-gray-700 hover:bg-gray-100">
              Clear
            </button>
          )}
        </span>
      </div>
      <div className="mt-2 h-1.5 overflow-hidden rounded-full bg-gray-100" role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100} aria-label="Files sent">
        <div className="h-full bg-sky-500 transition-[width]" style={{ width: `${percent}%` }} />
      </div>
      {error && <p role="alert" className="mt-2 text-red-600">{error}</p>}
    </section>
  );
}
