/**
 * The upload manager of one collection page: runs the queue in batches, keeps the upload state,
 * lets failed files be retried and the run be cancelled. No DOM; the hook renders its state.
 */
import type { UploadOutcome } from "../upload/uploadOutcome";
import { BATCH_SIZE, takeBatch } from "./uploadPlan";
import {
  beginBatch,
  clearCompleted,
  completeItem,
  dropInFlight,
  emptyUploadState,
  failItem,
  reconcileWithListing,
  removeItem,
  setProgress,
  startRun,
  takeForRetry,
  type UploadItem,
  type UploadState,
  type UploadStatus,
} from "./uploadState";

export type SendUpload = (item: UploadItem & { file: File }, signal: AbortSignal) => Promise<UploadOutcome<unknown>>;

export interface UploadRunOptions {
  send: SendUpload;
  now?: () => number;
  random?: () => number;
}

const TICK_MS = 1000;
const MISSING_BYTES = "The file is no longer available: choose it again";

/** Shown progress while a request runs: the server gives none, so it moves in quarter steps up to 75 %. */
function progressWindow(value: number): number | undefined {
  if (value >= 25 && value < 30) return 25;
  if (value >= 50 && value < 55) return 50;
  if (value >= 75 && value < 80) return 75;
  return undefined;
}

export class UploadRun {
  private state: UploadState;
  private queue: UploadItem[] = [];
  private controller: AbortController | null = null;
  private runError: string | null = null;
  private readonly listeners = new Set<() => void>();
  private readonly send: SendUpload;
  private readonly now: () => number;
  private readonly random: () => number;

  constructor({ send, now = Date.now, random = Math.random }: UploadRunOptions, initial: UploadState = emptyUploadState()) {
    this.send = send;
    this.now = now;
    this.random = random;
    this.state = initial;
  }

  getState = (): UploadState => this.state;
  getError = (): string | null => this.runError;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private commit(next: UploadState): void {
    if (next === this.state) return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }

  /**
   * Queues the items. When no run is going a new run starts and replaces the state; while one
   * runs, the items join its queue, so nothing chosen in the meantime is dropped.
   */
  uploadFiles(items: readonly UploadItem[]): void {
    if (items.length === 0) return;
    if (this.controller) {
      this.queue.push(...items);
      this.commit({ ...this.state, totalFiles: this.state.totalFiles + items.length });
      return;
    }
    this.runError = null;
    this.queue = [...items];
    this.commit(startRun(items.length));
    void this.drain();
  }

  /** Sends a failed file again with the bytes it was chosen with; answers false when they are gone. */
  retry(id: string): boolean {
    const [next, item] = takeForRetry(this.state, id);
    if (!item) return false;
    this.queue.push(item);
    if (this.controller) {
      this.commit(next);
      return true;
    }
    this.runError = null;
    this.commit({ ...next, isUploading: true });
    void this.drain();
    return true;
  }

  cancel(): void {
    this.controller?.abort();
    this.controller = null;
    this.queue = [];
    this.commit({ ...this.state, isUploading: false, currentlyUploading: [] });
  }

  clearCompleted(): void {
    this.runError = null;
    this.commit(clearCompleted(this.state));
  }

  remove(id: string): void {
    this.commit(removeItem(this.state, id));
  }

  updateFileProgress(id: string, progress: number, status?: UploadStatus): void {
    this.commit(setProgress(this.state, id, progress, status));
  }

  reconcile(listed: readonly { name: string; client_id?: string }[]): void {
    this.commit(reconcileWithListing(this.state, listed, this.now()));
  }

  /** Stops the run without touching the state (the page is going away). */
  dispose(): void {
    this.controller?.abort();
    this.controller = null;
    this.queue = [];
  }

  private async drain(): Promise<void> {
    const controller = new AbortController();
    this.controller = controller;
    try {
      while (this.queue.length > 0 && !controller.signal.aborted) {
        const batch = takeBatch(this.queue, BATCH_SIZE);
        this.commit(beginBatch(this.state, batch));
        await Promise.all(batch.map((item) => this.uploadOne(item, controller.signal)));
      }
    } catch (error) {
      this.runError = error instanceof Error && error.message ? error.message : "Upload process failed";
    } finally {
      if (this.controller === controller) {
        this.controller = null;
        this.commit({ ...this.state, isUploading: false });
      }
    }
  }

  private async uploadOne(item: UploadItem, signal: AbortSignal): Promise<void> {
    this.commit(setProgress(this.state, item.id, 0, "uploading"));
    let shown = 0;
    const ticker = setInterval(() => {
      shown = Math.min(90, shown + this.random() * 30);
      const step = progressWindow(shown);
      if (step !== undefined) this.commit(setProgress(this.state, item.id, step));
    }, TICK_MS);
    let outcome: UploadOutcome<unknown>;
    try {
      outcome = item.file ? await this.send({ ...item, file: item.file }, signal) : { status: "failed", error: MISSING_BYTES };
    } catch (error) {
      outcome = { status: "failed", error: error instanceof Error && error.message ? error.message : "Upload failed" };
    } finally {
      clearInterval(ticker);
    }
    if (outcome.status === "uploaded") {
      this.commit(completeItem(setProgress(this.state, item.id, 100), item.id, this.now()));
    } else if (outcome.status === "cancelled") {
      this.commit(dropInFlight(this.state, item.id));
    } else {
      this.commit(failItem(this.state, item.id, outcome.error));
    }
  }
}
