import { createContext, useCallback, useContext, useEffect, useMemo, useSyncExternalStore, type ReactNode } from "react";
import { anyUploadRunning, collectionUploads } from "./collectionUploads";
import { planUploads, type PickedFile } from "./uploadPlan";
import type { UploadState, UploadStatus } from "./uploadState";

export interface EnhancedUpload {
  uploadState: UploadState;
  /** Why the last run stopped early, if it did. */
  error: string | null;
  uploadFiles: (collectionId: string, files: readonly PickedFile[], address: string, token: string | null) => void;
  cancelUpload: () => void;
  clearCompleted: () => void;
  removeFromLocalStorage: (itemId: string) => void;
  updateFileProgress: (itemId: string, progress: number, status?: UploadStatus) => void;
  /** Sends a failed file again; false when its bytes are gone (after a reload). */
  retryUpload: (itemId: string) => boolean;
  /** Drops completed uploads the listing now shows, and old ones. */
  reconcile: (listed: readonly { name: string; client_id?: string }[]) => void;
}

const LEAVE_WARNING = "Files are still uploading. Are you sure you want to leave?";

function warnBeforeUnload(event: BeforeUnloadEvent) {
  if (!anyUploadRunning()) return;
  event.preventDefault();
  event.returnValue = LEAVE_WARNING;
}

/** The upload manager of one collection. */
export function useEnhancedUpload(collectionId: string): EnhancedUpload {
  const uploads = useMemo(() => collectionUploads(collectionId), [collectionId]);
  const { run } = uploads;
  const uploadState = useSyncExternalStore(run.subscribe, run.getState);
  const error = useSyncExternalStore(run.subscribe, run.getError);

  useEffect(() => {
    window.addEventListener("beforeunload", warnBeforeUnload);
    return () => window.removeEventListener("beforeunload", warnBeforeUnload);
  }, []);

  const uploadFiles = useCallback(
    (target: string, files: readonly PickedFile[], address: string, token: string | null) => {
      const into = collectionUploads(target);
      into.credentials = { baseUrl: address, jwtToken: token };
      into.run.uploadFiles(planUploads(files, Date.now()));
    },
    [],
  );

  const actions = useMemo(
    (): Omit<EnhancedUpload, "uploadState" | "error" | "uploadFiles"> => ({
      cancelUpload: () => run.cancel(),
      clearCompleted: () => run.clearCompleted(),
      removeFromLocalStorage: (id) => run.remove(id),
      updateFileProgress: (id, progress, status) => run.updateFileProgress(id, progress, status),
      retryUpload: (id) => run.retry(id),
      reconcile: (listed) => run.reconcile(listed),
    }),
    [run],
  );
  return useMemo(() => ({ uploadState, error, uploadFiles, ...actions }), [uploadState, error, uploadFiles, actions]);
}

const UploadContext = createContext<EnhancedUpload | null>(null);

/** Shares one collection's upload manager with the page's search bar, empty state and cards. */
export function UploadProvider({ collectionId, children }: { collectionId: string; children: ReactNode }) {
  const upload = useEnhancedUpload(collectionId);
  return <UploadContext.Provider value={upload}>{children}</UploadContext.Provider>;
}

export function useUploads(): EnhancedUpload {
  const upload = useContext(UploadContext);
  if (!upload) throw new Error("useUploads needs an UploadProvider");
  return upload;
}
