/**
 * The upload state of one collection page and its pure transitions: items move from the run's
 * queue to currentlyUploading, then to completedFiles or failedFilesList.
 */

export type UploadStatus = "pending" | "uploading" | "completed" | "error";
const uploadStatuses: readonly UploadStatus[] = ["pending", "uploading", "completed", "error"];

export interface UploadItem {
  id: string;
  /** The bytes; absent for items read back from storage. */
  file?: File;
  name: string;
  size: number;
  type: string;
  lastModified: number;
  /** Path inside a chosen folder ("docs/2024/a.pdf"); empty for single files. */
  webkitRelativePath: string;
  uploadStatus: UploadStatus;
  /** 0 to 100 */
  uploadProgress: number;
  uploadedAt?: number;
  error?: string;
}

export interface UploadState {
  totalFiles: number;
  uploadedFiles: number;
  failedFiles: number;
  currentlyUploading: UploadItem[];
  completedFiles: UploadItem[];
  failedFilesList: UploadItem[];
  isUploading: boolean;
}

export function emptyUploadState(): UploadState {
  return { totalFiles: 0, uploadedFiles: 0, failedFiles: 0, currentlyUploading: [], completedFiles: [], failedFilesList: [], isUploading: false };
}

export function startRun(totalFiles: number): UploadState {
  return { ...emptyUploadState(), totalFiles, isUploading: true };
}

export function beginBatch(state: UploadState, batch: readonly UploadItem[]): UploadState {
  const started = batch.map((item) => ({ ...item, uploadStatus: "uploading" as const, uploadProgress: 0, error: undefined }));
  return { ...state, currentlyUploading: [...state.currentlyUploading, ...started] };
}

function withInFlight(state: UploadState, id: string, change: (item: UploadItem) => UploadItem): UploadState {
  const index = state.currentlyUploading.findIndex((item) => item.id === id);
  if (index < 0) return state;
  const currentlyUploading = [...state.currentlyUploading];
  currentlyUploading[index] = change(currentlyUploading[index]);
  return { ...state, currentlyUploading };
}

export function setProgress(state: UploadState, id: string, progress: number, status?: UploadStatus): UploadState {
  return withInFlight(state, id, (item) =>
    item.uploadProgress === progress && (status === undefined || status === item.uploadStatus)
      ? item
      : { ...item, uploadProgress: progress, uploadStatus: status ?? item.uploadStatus },
  );
}

function takeInFlight(state: UploadState, id: string): [UploadItem | undefined, UploadItem[]] {
  const item = state.currentlyUploading.find((candidate) => candidate.id === id);
  return [item, state.currentlyUploading.filter((candidate) => candidate.id !== id)];
}

export function completeItem(state: UploadState, id: string, now: number): UploadState {
  const [item, currentlyUploading] = takeInFlight(state, id);
  if (!item) return state;
  const done: UploadItem = { ...item, uploadStatus: "completed", uploadProgress: 100, uploadedAt: now };
  return { ...state, currentlyUploading, completedFiles: [...state.completedFiles, done], uploadedFiles: state.uploadedFiles + 1 };
}

export function failItem(state: UploadState, id: string, error: string): UploadState {
  const [item, currentlyUploading] = takeInFlight(state, id);
  if (!item) return state;
  const failed: UploadItem = { ...item, uploadStatus: "error", uploadProgress: 0, error };
  return { ...state, currentlyUploading, failedFilesList: [...state.failedFilesList, failed], failedFiles: state.failedFiles + 1 };
}

/** A cancelled upload: it leaves the in-flight list and counts nowhere. */
export function dropInFlight(state: UploadState, id: string): UploadState {
  return { ...state, currentlyUploading: takeInFlight(state, id)[1] };
}

/** Takes a failed item back for another attempt; answers it ready to queue. */
export function takeForRetry(state: UploadState, id: string): [UploadState, UploadItem | undefined] {
  const item = state.failedFilesList.find((candidate) => candidate.id === id);
  if (!item?.file) return [state, undefined];
  return [
    { ...state, failedFilesList: state.failedFilesList.filter((candidate) => candidate !== item), failedFiles: Math.max(0, state.failedFiles - 1) },
    { ...item, uploadStatus: "pending", uploadProgress: 0, error: undefined },
  ];
}

export function clearCompleted(state: UploadState): UploadState {
  return { ...state, completedFiles: [], failedFilesList: [], uploadedFiles: 0, failedFiles: 0 };
}

/** Drops one item from the in-flight and completed lists (and a failed item the user dismissed). */
export function removeItem(state: UploadState, id: string): UploadState {
  const keep = (item: UploadItem) => item.id !== id;
  const failedFilesList = state.failedFilesList.filter(keep);
  return {
    ...state,
    currentlyUploading: state.currentlyUploading.filter(keep),
    completedFiles: state.completedFiles.filter(keep),
    failedFilesList,
    failedFiles: state.failedFiles - (state.failedFilesList.length - failedFilesList.length),
  };
}

export const RECENT_UPLOAD_MS = 300_000;

/**
 * After a listing arrived: completed uploads the server now lists (by name or by the id they were
 * sent with) leave, and so do those finished more than five minutes ago. A failed upload the server
 * lists by its id was taken, its answer lost on the way: it leaves the failures and counts as uploaded.
 */
export function reconcileWithListing(
  state: UploadState,
  listed: readonly { name: string; client_id?: string }[],
  now: number,
): UploadState {
  const names = new Set(listed.map((entry) => entry.name));
  const clientIds = new Set(listed.flatMap((entry) => (entry.client_id ? [entry.client_id] : [])));
  const completedFiles = state.completedFiles.filter(
    (item) =>
      !names.has(item.name) && !clientIds.has(item.id) && item.uploadedAt !== undefined && now - item.uploadedAt <= RECENT_UPLOAD_MS,
  );
  const failedFilesList = state.failedFilesList.filter((item) => !clientIds.has(item.id));
  const taken = state.failedFilesList.length - failedFilesList.length;
  if (completedFiles.length === state.completedFiles.length && taken === 0) return state;
  return { ...state, completedFiles, failedFilesList, failedFiles: state.failedFiles - taken, uploadedFiles: state.uploadedFiles + taken };
}

// Persistence: the state without the bytes, under one key per collection.

export const storageKeyOf = (collectionId: string) => `uploadState_${collectionId}`;

export function shouldPersist(state: UploadState): boolean {
  return state.currentlyUploading.length > 0 || state.completedFiles.length > 0 || state.failedFiles > 0;
}

function storedItem({ id, name, size, type, uploadStatus, uploadProgress, webkitRelativePath, uploadedAt, error }: UploadItem) {
  return { id, name, size, type, uploadStatus, uploadProgress, webkitRelativePath, uploadedAt, error };
}

export function serializeUploadState(state: UploadState): string {
  return JSON.stringify({
    ...state,
    currentlyUploading: state.currentlyUploading.map(storedItem),
    completedFiles: state.completedFiles.map(storedItem),
    failedFilesList: state.failedFilesList.map(storedItem),
  });
}

function itemsOf(value: unknown): UploadItem[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((raw: unknown) => {
    if (typeof raw !== "object" || raw === null) return [];
    const item = raw as Partial<UploadItem>;
    if (typeof item.id !== "string") return [];
    return [{
      id: item.id,
      name: typeof item.name === "string" ? item.name : "",
      size: typeof item.size === "number" ? item.size : 0,
      type: typeof item.type === "string" ? item.type : "",
      lastModified: 0,
      webkitRelativePath: typeof item.webkitRelativePath === "string" ? item.webkitRelativePath : "",
      uploadStatus: uploadStatuses.includes(item.uploadStatus as UploadStatus) ? (item.uploadStatus as UploadStatus) : "pending",
      uploadProgress: typeof item.uploadProgress === "number" ? item.uploadProgress : 0,
      uploadedAt: typeof item.uploadedAt === "number" ? item.uploadedAt : undefined,
      error: typeof item.error === "string" ? item.error : undefined,
    }];
  });
}

/** The stored state with isUploading off; unreadable text gives the empty state. */
export function restoreUploadState(text: string | null): UploadState {
  if (text === null) return emptyUploadState();
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch (error) {
    console.error("Failed to parse saved upload state:", error);
    return emptyUploadState();
  }
  if (typeof raw !== "object" || raw === null) return emptyUploadState();
  const saved = raw as Record<string, unknown>;
  const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
  return {
    totalFiles: count(saved.totalFiles),
    uploadedFiles: count(saved.uploadedFiles),
    failedFiles: count(saved.failedFiles),
    currentlyUploading: itemsOf(saved.currentlyUploading),
    completedFiles: itemsOf(saved.completedFiles),
    failedFilesList: itemsOf(saved.failedFilesList),
    isUploading: false,
  };
}
