import { mkdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import superjson from "superjson";
import { seedState } from "./seed.ts";
import type { State } from "./types.ts";

/**
 * The whole simulated state. With a data folder it is loaded from and written to
 * "state.json" there (superjson, so dates survive); writes are coalesced.
 */
export class Store {
  state: State;
  private timer: NodeJS.Timeout | null = null;
  private readonly file: string | null;

  constructor(dataDir: string | null) {
    this.file = dataDir ? join(dataDir, "state.json") : null;
    if (dataDir) mkdirSync(dataDir, { recursive: true });
    this.state = this.load() ?? seedState();
  }

  private load(): State | null {
    if (!this.file) return null;
    let text: string;
    try {
      text = readFileSync(this.file, "utf8");
    } catch {
      return null;
    }
    // A damaged file is an operator problem: refuse to start rather than overwrite it with seed data.
    try {
      const state = superjson.parse<State>(text);
      state.fileTasks ??= [];
      return state;
    } catch (error) {
      throw new Error(`cannot read ${this.file}: ${error instanceof Error ? error.message : String(error)}`);
    }
  }

  /** Marks the state changed; it is written 100 ms later. */
  changed(): void {
    if (!this.file || this.timer) return;
    this.timer = setTimeout(() => this.flush(), 100);
  }

  flush(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    if (!this.file) return;
    const tmp = `${this.file}.tmp`;
    writeFileSync(tmp, superjson.stringify(this.state));
    renameSync(tmp, this.file);
  }

  reset(): void {
    this.state = seedState();
    this.changed();
  }
}
