/** One processing job: each step may change state, then yields the "task_update" payload it announces. */
export type Job = Generator<unknown, void, void>;

/**
 * The appliance's processing pipeline. Every tick advances each running job by one
 * message. The clock runs by itself every `stepMs`, or only when stepped (manual).
 */
export class Pipeline {
  private jobs: Job[] = [];
  private timer: NodeJS.Timeout | null = null;
  emit: (payload: unknown) => void = () => {};

  constructor(private stepMs: number, private manual: boolean) {
    this.schedule();
  }

  add(job: Job): void {
    this.jobs.push(job);
  }

  get running(): number {
    return this.jobs.length;
  }

  /** Advances every job by `count` messages. */
  step(count = 1): void {
    for (let i = 0; i < count && this.jobs.length; i++) {
      this.jobs = this.jobs.filter((job) => {
        const next = job.next();
        if (next.done) return false;
        this.emit(next.value);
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
