import type { IncomingMessage, Server, ServerResponse } from "node:http";

/**
 * How a chosen procedure or path fails the way a network does:
 * - error: an error answer (tRPC error for a procedure, HTTP status for a path), nothing applied;
 * - drop: the connection is closed before anything is read or applied;
 * - lost: the call is applied, then the connection is closed instead of the answer;
 * - hang: no answer until the test releases it (the connection is then closed) or the caller gives up; nothing applied.
 */
export type FaultMode = "error" | "drop" | "lost" | "hang";

export interface Fault {
  mode: FaultMode;
  /** Requests still to fail; the fault disarms itself at 0, so trying again works. */
  count: number;
  code: string;
  status: number;
  message: string;
}

/** Faults armed by name (a procedure path such as `chat.setChat`, or an HTTP path such as `/api/upload`). */
export class Faults {
  private armed = new Map<string, Fault>();
  private hung = new Set<() => void>();
  private servers: Server[] = [];

  /** Servers whose idle keep-alive connections are closed when a fault is armed (see `arm`). */
  attach(server: Server): void {
    this.servers.push(server);
  }

  /**
   * Arms a fault. Idle connections are closed and, while any fault is armed, answers close their
   * connection: a browser silently sends a request again when a reused connection breaks, which
   * would both hide the fault and apply a lost call twice.
   */
  arm(name: string, how: Partial<Fault> & { mode: FaultMode }): void {
    this.armed.set(name, {
      mode: how.mode,
      count: how.count ?? 1,
      code: how.code ?? "INTERNAL_SERVER_ERROR",
      status: how.status ?? 500,
      message: how.message ?? `Simulated failure of ${name}`,
    });
    for (const server of this.servers) server.closeIdleConnections();
  }

  disarm(name: string): void {
    this.armed.delete(name);
  }

  clear(): void {
    this.armed.clear();
    this.release();
  }

  get active(): boolean {
    return this.armed.size > 0;
  }

  modeOf(name: string): FaultMode | undefined {
    return this.armed.get(name)?.mode;
  }

  /** Uses up one failure of the first of `names` armed with a mode `accepts`. */
  take(names: readonly string[], accepts: (mode: FaultMode) => boolean): Fault | undefined {
    for (const name of names) {
      const fault = this.armed.get(name);
      if (!fault || !accepts(fault.mode)) continue;
      if (--fault.count <= 0) this.armed.delete(name);
      return fault;
    }
    return undefined;
  }

  /**
   * Applies a connection-level fault to a request; resolves to true when the route must still run
   * (a lost answer), false when the request is finished with.
   */
  async apply(fault: Fault, req: IncomingMessage, res: ServerResponse): Promise<boolean> {
    if (fault.mode === "lost") {
      swallowAnswer(res);
      return true;
    }
    if (fault.mode === "hang") await this.hold(req);
    res.socket?.destroy();
    return false;
  }

  /** Ends every hanging request by closing its connection; returns how many there were. */
  release(): number {
    const count = this.hung.size;
    for (const end of [...this.hung]) end();
    return count;
  }

  snapshot(): Record<string, Fault> {
    return Object.fromEntries(this.armed);
  }

  get hanging(): number {
    return this.hung.size;
  }

  private hold(req: IncomingMessage): Promise<void> {
    return new Promise((resolve) => {
      const end = () => {
        this.hung.delete(end);
        resolve();
      };
      this.hung.add(end);
      req.socket.once("close", end);
    });
  }
}

/** The route runs in full but whatever it answers is dropped and the connection closed at its end. */
function swallowAnswer(res: ServerResponse): void {
  const close = () => {
    res.socket?.destroy();
    return res;
  };
  res.writeHead = (() => res) as typeof res.writeHead;
  res.flushHeaders = () => undefined;
  res.write = ((...args: unknown[]) => {
    const callback = args.find((a) => typeof a === "function") as (() => void) | undefined;
    callback?.();
    return true;
  }) as typeof res.write;
  res.end = close as typeof res.end;
}
