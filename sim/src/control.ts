import { Faults } from "./faults.ts";
import type { Options } from "./options.ts";

/** How a chosen procedure or endpoint fails: tRPC error code for procedures, HTTP status for endpoints. */
export interface Failure {
  code: string;
  status: number;
  message: string;
}

export type StreamBreak = "none" | "drop" | "malformed" | "error";

/** Knobs that tests turn through the control endpoint; read by the servers at each request. */
export class Control {
  latencyMs: number;
  failures = new Map<string, Failure>();
  /** Count-limited network faults of chosen procedures or paths. */
  readonly faults = new Faults();
  /** Extra delay of chosen procedures or paths, in ms. */
  delays = new Map<string, number>();
  refuseSockets = false;
  services: Record<string, string> = { database: "ok", vector: "ok", llm: "ok", graphrag: "ok", ocr: "not_configured" };
  healthDelayMs: number;
  healthStatus = 200;
  streamBreak: StreamBreak = "none";
  frameDelayMs = 20;
  uploadLimitBytes: number;

  constructor(options: Options) {
    this.latencyMs = options.latencyMs;
    this.healthDelayMs = options.healthDelayMs;
    this.uploadLimitBytes = options.uploadLimitBytes;
    for (const name of options.fail) this.fail(name, {});
    for (const name of options.unhealthy) this.services[name] = "error";
  }

  fail(name: string, how: Partial<Failure>): void {
    this.failures.set(name, {
      code: how.code ?? "INTERNAL_SERVER_ERROR",
      status: how.status ?? 500,
      message: how.message ?? `Simulated failure of ${name}`,
    });
  }

  failureOf(name: string): Failure | undefined {
    return this.failures.get(name);
  }

  snapshot(): Record<string, unknown> {
    return {
      latencyMs: this.latencyMs,
      failures: Object.fromEntries(this.failures),
      faults: this.faults.snapshot(),
      hanging: this.faults.hanging,
      delays: Object.fromEntries(this.delays),
      refuseSockets: this.refuseSockets,
      services: this.services,
      healthDelayMs: this.healthDelayMs,
      healthStatus: this.healthStatus,
      streamBreak: this.streamBreak,
      frameDelayMs: this.frameDelayMs,
      uploadLimitBytes: this.uploadLimitBytes,
    };
  }
}
