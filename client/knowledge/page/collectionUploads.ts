/**
 * One upload manager per collection for the whole window: a run keeps going while the user looks
 * at other screens, and its state is written to local storage (without bytes) a second after each
 * change, so a reload still shows what happened.
 */
import { authenticatedRequest } from "../../core/transport/authenticatedRequest";
import { readText, removeKey, writeText } from "../../core/storage/localStore";
import { uploadToKnowledgeBase } from "../upload/applianceUploads";
import type { AuthenticatedRequest } from "../upload/uploadOutcome";
import { UploadRun } from "./uploadRun";
import { restoreUploadState, serializeUploadState, shouldPersist, storageKeyOf, type UploadState } from "./uploadState";

export interface UploadCredentials {
  baseUrl: string;
  jwtToken: string | null;
}

export interface CollectionUploads {
  run: UploadRun;
  /** Where the next request goes; set when a run starts. */
  credentials: UploadCredentials | null;
}

const PERSIST_DELAY_MS = 1000;
export const INTERRUPTED = "Upload interrupted before it finished";

/** A stored state whose uploads were still in flight when the window went away: those failed. */
function restored(collectionId: string): UploadState {
  const state = restoreUploadState(readText(storageKeyOf(collectionId)));
  if (state.currentlyUploading.length === 0) return state;
  const interrupted = state.currentlyUploading.map((item) => ({ ...item, uploadStatus: "error" as const, uploadProgress: 0, error: INTERRUPTED }));
  return {
    ...state,
    currentlyUploading: [],
    failedFilesList: [...state.failedFilesList, ...interrupted],
    failedFiles: state.failedFiles + interrupted.length,
  };
}

function persistLater(collectionId: string, run: UploadRun): void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  run.subscribe(() => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      const state = run.getState();
      const key = storageKeyOf(collectionId);
      try {
        if (shouldPersist(state)) writeText(key, serializeUploadState(state));
        else removeKey(key);
      } catch (error) {
        console.error("Failed to save upload state:", error);
      }
    }, PERSIST_DELAY_MS);
  });
}

const registry = new Map<string, CollectionUploads>();

export function collectionUploads(collectionId: string, request: AuthenticatedRequest = authenticatedRequest): CollectionUploads {
  const existing = registry.get(collectionId);
  if (existing) return existing;
  const entry: CollectionUploads = {
    credentials: null,
    run: new UploadRun({
      send: (item, signal) => {
        const target = entry.credentials;
        if (!target) return Promise.resolve({ status: "failed", error: "No appliance address" });
        return uploadToKnowledgeBase(request, {
          ...target,
          signal,
          collectionId,
          fileId: item.id,
          file: item.file,
          relativePath: item.webkitRelativePath,
        });
      },
    }, restored(collectionId)),
  };
  persistLater(collectionId, entry.run);
  registry.set(collectionId, entry);
  return entry;
}

/** True while any collection's run is going (the window then asks before it unloads). */
export function anyUploadRunning(): boolean {
  return [...registry.values()].some(({ run }) => run.getState().isUploading);
}
