/** One processing job: each step may change state, then yields the "task_update" payload it announces (none when undefined). */
export type Job = Generator<unknown, void, void>;

/** How job messages travel: the form of each, and the order of those sent in the same tick. */
export type Wire = { taskUpdate(payload: unknown): unknown; order<T>(items: readonly T[]): T[] };

const asIs: Wire = { taskUpdate: (payload) => payload, order: (items) => [...items] };

/**
 * The appliance's processing pipeline. Every tick advances each running job by one
 * "task_update"; jobs run side by side, so which of them speaks first in a tick is not fixed.
 * The clock runs by itself every `stepMs`, or only when stepped (manual).
 * Jobs are announced as processes ("process_update" when they start and end).
 */
export class Pipeline {
  private jobs: { id: string; job: Job }[] = [];
  private nextId = 1;
  private timer: NodeJS.Timeout | null = null;
  emit: (event: "task_update" | "process_update", payload: unknown) => void = () => {};

  constructor(private stepMs: number, private manual: boolean, private wire: Wire = asIs) {
    this.schedule();
  }

  /** Messages go to the sockets connected at the time; none is sent again later. */
  add(job: Job): void {
    const id = `process-${this.nextId++}`;
    this.jobs.push({ id, job });
    this.emit("process_update", { id, status: "running" });
  }

  processes(): { id: string; status: string }[] {
    return this.jobs.map(({ id }) => ({ id, status: "running" }));
  }

  get running(): number {
    return this.jobs.length;
  }

  /** Advances every job by `count` messages. */
  step(count = 1): void {
    for (let i = 0; i < count && this.jobs.length; i++) {
      const ended = new Set<string>();
      for (const { id, job } of this.wire.order(this.jobs)) {
        const next = job.next();
        if (next.done) {
          this.emit("process_update", { id, status: "completed" });
          ended.add(id);
        } else if (next.value !== undefined) this.emit("task_update", this.wire.taskUpdate(next.value));
      }
      // Jobs added by a step wait for the next tick.
      this.jobs = this.jobs.filter(({ id }) => !ended.has(id));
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
