/** One processing job: each step may change state, then yields the "task_update" payload it announces (none when undefined). */
export type Job = Generator<unknown, void, void>;

/**
 * The appliance's processing pipeline. Every tick advances each running job by one
 * "task_update". The clock runs by itself every `stepMs`, or only when stepped (manual).
 * Jobs are announced as processes ("process_update" when they start and end).
 */
export class Pipeline {
  private jobs: { id: string; job: Job; replay: boolean }[] = [];
  /** The last message of recent replayable jobs, by process id, oldest first. */
  private latest = new Map<string, unknown>();
  private nextId = 1;
  private timer: NodeJS.Timeout | null = null;
  emit: (event: "task_update" | "process_update", payload: unknown) => void = () => {};

  constructor(private stepMs: number, private manual: boolean) {
    this.schedule();
  }

  /** A replayable job's last message is sent again to every socket that connects later. */
  add(job: Job, options: { replay?: boolean } = {}): void {
    const id = `process-${this.nextId++}`;
    this.jobs.push({ id, job, replay: options.replay === true });
    this.emit("process_update", { id, status: "running" });
  }

  processes(): { id: string; status: string }[] {
    return this.jobs.map(({ id }) => ({ id, status: "running" }));
  }

  /** The last message of each recent replayable job. */
  replayable(): unknown[] {
    return [...this.latest.values()];
  }

  private remember(id: string, payload: unknown): void {
    this.latest.delete(id);
    this.latest.set(id, payload);
    if (this.latest.size > 20) this.latest.delete(this.latest.keys().next().value as string);
  }

  get running(): number {
    return this.jobs.length;
  }

  /** Advances every job by `count` messages. */
  step(count = 1): void {
    for (let i = 0; i < count && this.jobs.length; i++) {
      this.jobs = this.jobs.filter(({ id, job, replay }) => {
        const next = job.next();
        if (next.done) {
          this.emit("process_update", { id, status: "completed" });
          return false;
        }
        if (next.value !== undefined) {
          this.emit("task_update", next.value);
          if (replay) this.remember(id, next.value);
        }
        return true;
      });
    }
  }

  setClock(clock: { stepMs?: number; manual?: boolean }): void {
    this.stepMs = clock.stepMs ?? this.stepMs;
    this.manual = clock.manual ?? this.manual;
    this.schedule();
  }

  clock() {
    return { stepMs: this.stepMs, manual: this.manual, running: this.jobs.length };
  }

  stop(): void {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  private schedule(): void {
    this.stop();
    if (!this.manual && this.stepMs > 0) {
      this.timer = setInterval(() => this.step(), this.stepMs);
      this.timer.unref();
    }
  }
}
