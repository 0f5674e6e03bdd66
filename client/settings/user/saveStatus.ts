// The save button's states: idle → loading → success (2 s) or error (3 s) → idle.
export type SaveState = "idle" | "loading" | "success" | "error";

export const SUCCESS_MS = 2_000;
export const ERROR_MS = 3_000;

export class SaveStatus {
  private state: SaveState = "idle";
  private timer: ReturnType<typeof setTimeout> | undefined;
  private readonly listeners = new Set<() => void>();

  getState = (): SaveState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /**
   * Runs `save` unless one is already running (two quick clicks save once). Resolves true when
   * it ran and succeeded; a failure goes to `onError` and resolves false.
   */
  async run(save: () => Promise<void>, onError: (reason: unknown) => void): Promise<boolean> {
    if (this.state === "loading") return false;
    this.set("loading");
    try {
      await save();
    } catch (reason) {
      this.settle("error", ERROR_MS);
      onError(reason);
      return false;
    }
    this.settle("success", SUCCESS_MS);
    return true;
  }

  dispose(): void {
    clearTimeout(this.timer);
    this.listeners.clear();
  }

  private settle(state: SaveState, ms: number): void {
    this.set(state);
    this.timer = setTimeout(() => this.set("idle"), ms);
  }

  private set(state: SaveState): void {
    clearTimeout(this.timer);
    this.state = state;
    for (const listener of this.listeners) listener();
  }
}
