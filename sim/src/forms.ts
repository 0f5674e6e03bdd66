import { randomInt } from "node:crypto";

/**
 * Chooses among the forms the appliance may use for the same message (an object or its JSON
 * text, optional fields present or not) and the order of messages that have none, from one seed
 * so a run can be repeated exactly.
 */
export class Forms {
  private state: number;

  constructor(readonly seed: number) {
    this.state = seed >>> 0;
  }

  /** A fresh seed for a run that asks for none. */
  static freshSeed(): number {
    return randomInt(1, 2 ** 31);
  }

  /** Uniform in [0, 1) (mulberry32). */
  next(): number {
    this.state = (this.state + 0x6d2b79f5) >>> 0;
    let t = this.state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  }

  coin(): boolean {
    return this.next() < 0.5;
  }

  /** The items in an order of the seed's choosing (Fisher–Yates), where the appliance fixes none. */
  order<T>(items: readonly T[]): T[] {
    const shuffled = [...items];
    for (let i = shuffled.length - 1; i > 0; i--) {
      const j = Math.floor(this.next() * (i + 1));
      [shuffled[i], shuffled[j]] = [shuffled[j], shuffled[i]];
    }
    return shuffled;
  }

  /**
   * A "task_update" payload as the socket sends it: the object or its JSON text, and without the
   * top-level client_id when task_data repeats it (readers take either).
   */
  taskUpdate(payload: unknown): unknown {
    if (typeof payload !== "object" || payload === null) return payload;
    let message = payload as Record<string, unknown>;
    const data = message.task_data as Record<string, unknown> | undefined;
    if ("client_id" in message && data?.client_id === message.client_id && this.coin()) {
      const { client_id: _omitted, ...rest } = message;
      message = rest;
    }
    return this.coin() ? JSON.stringify(message) : message;
  }
}
