// Saves a document by itself: 2 s after the last change, one save at a time, failures retried
// with back-off while the edit stays held and kept locally.

export type SaveStatus = "idle" | "saving" | "saved" | "error";

export type SaveState = { status: SaveStatus; error: string | null; lastSavedAt: Date | null };

export type AutoSaverOptions = {
  save: (html: string) => Promise<void>;
  onState: (state: SaveState) => void;
  /** Keeps HTML the appliance does not hold yet where a reload finds it. */
  keepLocally?: (html: string) => void;
  /** Called once the appliance holds exactly the held HTML. */
  dropLocal?: () => void;
  delayMs?: number;
  savedToIdleMs?: number;
  retryDelaysMs?: readonly number[];
};

export const defaultRetryDelaysMs = [2000, 4000, 8000, 16000, 30000] as const;

/** The document's full HTML, or a way to make it when it is needed (long documents serialise slowly). */
export type Html = string | (() => string);

export class AutoSaver {
  private held: string | null = null;
  private source: (() => string) | null = null;
  private lastSaved = "";
  private enabled = false;
  private inFlight = false;
  private closed = false;
  private released = false;
  private failures = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private idleTimer: ReturnType<typeof setTimeout> | undefined;
  private state: SaveState = { status: "idle", error: null, lastSavedAt: null };
  private readonly delayMs: number;
  private readonly savedToIdleMs: number;
  private readonly retryDelaysMs: readonly number[];
  private save: (html: string) => Promise<void>;

  constructor(private readonly options: AutoSaverOptions) {
    this.save = options.save;
    this.delayMs = options.delayMs ?? 2000;
    this.savedToIdleMs = options.savedToIdleMs ?? 2000;
    this.retryDelaysMs = options.retryDelaysMs ?? defaultRetryDelaysMs;
  }

  /** Replaces the save routine (a new query client, a new sign-in). */
  setSave(save: (html: string) => Promise<void>): void {
    this.save = save;
  }

  /** The held HTML (made now if only its source is held). */
  get html(): string | null {
    if (this.source) {
      this.held = this.source();
      this.source = null;
    }
    return this.held;
  }

  /** True while the held HTML is not known to be on the appliance. */
  get dirty(): boolean {
    const html = this.html;
    return html !== null && html !== this.lastSaved;
  }

  /** A new full HTML of the document: restarts the quiet period. */
  change(html: Html): void {
    if (this.released) return;
    if (typeof html === "string") {
      this.held = html;
      this.source = null;
    } else this.source = html;
    this.schedule(this.delayMs);
  }

  /** The HTML the editor started with, taken only when nothing is held yet. */
  adoptInitial(html: Html): void {
    if (this.held === null && this.source === null) this.change(html);
  }

  setEnabled(enabled: boolean): void {
    this.enabled = enabled;
    if (enabled && this.timer === undefined && !this.inFlight && this.dirty) this.schedule(this.delayMs);
  }

  /** Saves the held HTML now (the indicator's retry, the network coming back). */
  saveNow(): Promise<void> {
    this.cancelTimer();
    return this.run();
  }

  /** The page may go away: keep what the appliance does not hold yet. */
  flush(): void {
    if (this.dirty) this.options.keepLocally?.(this.held as string);
  }

  /** The editor closes: keep unsaved text locally, send it one last time, and stop. */
  close(): Promise<void> {
    this.flush();
    this.cancelTimer();
    clearTimeout(this.idleTimer);
    const last = this.run();
    this.closed = true;
    return last;
  }

  /**
   * Stops saving for good (something else is about to change the document) and answers the text
   * the appliance was last known to hold ("" before the first save), from which the caller's
   * edits can be told.
   */
  release(): string {
    this.released = true;
    this.closed = true;
    this.cancelTimer();
    this.held = null;
    this.source = null;
    this.options.dropLocal?.();
    return this.lastSaved;
  }

  /** Undoes `close` (a screen mounted again with the same saver). */
  reopen(): void {
    if (this.released) return;
    this.closed = false;
    if (this.dirty) this.schedule(this.delayMs);
  }

  private schedule(ms: number): void {
    if (this.closed) return;
    this.cancelTimer();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.run();
    }, ms);
  }

  private cancelTimer(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
  }

  private async run(): Promise<void> {
    if (!this.enabled || this.inFlight || this.closed) return;
    const html = this.html;
    if (html === null || html === "" || html === this.lastSaved) return;
    this.options.keepLocally?.(html);
    this.inFlight = true;
    clearTimeout(this.idleTimer);
    this.publish({ status: "saving", error: null });
    try {
      await this.save(html);
    } catch (error) {
      this.inFlight = false;
      const message = error instanceof Error && error.message ? error.message : "Save failed";
      this.publish({ status: "error", error: message });
      const wait = this.retryDelaysMs[Math.min(this.failures, this.retryDelaysMs.length - 1)];
      this.failures++;
      if (this.timer === undefined) this.schedule(wait);
      return;
    }
    this.inFlight = false;
    this.lastSaved = html;
    this.failures = 0;
    this.publish({ status: "saved", lastSavedAt: new Date() });
    if (!this.dirty) this.options.dropLocal?.();
    // A change made while the save was on its way goes out as soon as it ends.
    else if (this.timer === undefined) this.schedule(0);
    if (!this.closed) this.idleTimer = setTimeout(() => this.state.status === "saved" && this.publish({ status: "idle" }), this.savedToIdleMs);
  }

  private publish(change: Partial<SaveState>): void {
    this.state = { ...this.state, ...change };
    if (!this.closed) this.options.onState(this.state);
  }
}
