import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { applyCors, HttpError, sendJson, sleep } from "./http.ts";
import type { Deps } from "./deps.ts";

/** Returns false when no route matched the request. */
export type Routes = (req: IncomingMessage, res: ServerResponse, url: URL) => Promise<boolean>;

/** Paths whose requests skip the log, latency and failures (the control endpoint itself). */
const controlPrefix = "/__sim/";

/**
 * One HTTP server: CORS, the request log, simulated latency and endpoint failures
 * around the given routes, JSON errors for everything that throws.
 */
export function createSimServer(name: "appliance" | "account", deps: Deps, routes: Routes): Server {
  const server = createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    void handle(req, res, url).catch((error: unknown) => {
      const status = error instanceof HttpError ? error.status : 500;
      if (status === 500) console.error(`[${name}] ${req.method} ${url.pathname}:`, error);
      if (!res.headersSent) sendJson(res, status, { error: error instanceof Error ? error.message : String(error) });
      else res.destroy();
    });
  });
  deps.control.faults.attach(server);
  return server;

  async function handle(req: IncomingMessage, res: ServerResponse, url: URL): Promise<void> {
    if (applyCors(req, res)) return;
    const isControl = url.pathname.startsWith(controlPrefix);
    if (!isControl) {
      const entry = deps.log.record(name, req, url.pathname);
      res.on("finish", () => { entry.status = res.statusCode; });
      const delay = deps.control.latencyMs + (deps.control.delays.get(url.pathname) ?? 0);
      if (delay > 0) await sleep(delay);
      const failure = deps.control.failureOf(url.pathname);
      if (failure) return sendJson(res, failure.status, { error: failure.message });
      const { faults } = deps.control;
      if (faults.active) res.setHeader("Connection", "close");
      // A procedure's error answer comes from the procedure itself; the rest break the whole request.
      const calls = entry.procedures;
      if (calls.some((call) => faults.modeOf(call) === "error")) entry.fault = "error";
      const fault = faults.take(calls.length ? calls : [url.pathname], (mode) => !calls.length || mode !== "error");
      if (fault) {
        entry.fault = fault.mode;
        if (fault.mode === "error") return sendJson(res, fault.status, { error: fault.message });
        if (!(await faults.apply(fault, req, res))) return;
      }
    }
    if (!(await routes(req, res, url))) sendJson(res, 404, { error: `No route for ${req.method} ${url.pathname}` });
  }
}

/** Listens on `host`; a port that cannot be taken ends the process with a message. */
export function listen(server: Server, host: string, port: number): Promise<string> {
  return new Promise((resolve) => {
    server.once("error", (error: NodeJS.ErrnoException) => {
      console.error(`sim: cannot listen on ${host}:${port}: ${error.code ?? error.message}`);
      process.exit(2);
    });
    server.listen(port, host, () => {
      const { port: actual } = server.address() as AddressInfo;
      resolve(`http://${host}:${actual}`);
    });
  });
}
