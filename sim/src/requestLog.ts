import type { IncomingMessage } from "node:http";
import type { FaultMode } from "./faults.ts";

export interface LogEntry {
  seq: number;
  time: string;
  server: "appliance" | "account";
  method: string;
  path: string;
  procedures: string[];
  headers: { origin?: string; contentType?: string; auth: "jwt-token" | "bearer" | "none" };
  status?: number;
  /** The fault the request met, if any. */
  fault?: FaultMode;
}

/** Every request the two servers receive, for tests to read back. Tokens are never recorded. */
export class RequestLog {
  private entries: LogEntry[] = [];
  private seq = 0;

  record(server: LogEntry["server"], req: IncomingMessage, path: string): LogEntry {
    const procedures = path.startsWith("/api/trpc/") ? decodeURIComponent(path.slice("/api/trpc/".length)).split(",") : [];
    const auth = req.headers["jwt-token"] ? "jwt-token" : req.headers.authorization ? "bearer" : "none";
    const entry: LogEntry = {
      seq: ++this.seq,
      time: new Date().toISOString(),
      server,
      method: req.method ?? "GET",
      path,
      procedures,
      headers: { origin: req.headers.origin, contentType: req.headers["content-type"], auth },
    };
    this.entries.push(entry);
    if (this.entries.length > 5000) this.entries.splice(0, 1000);
    return entry;
  }

  since(seq: number): LogEntry[] {
    return this.entries.filter((e) => e.seq > seq);
  }

  clear(): void {
    this.entries = [];
  }
}
