import { parseArgs } from "node:util";

export interface Options {
  /** Loopback address both servers listen on (127.0.0.1 unless --host says otherwise). */
  host: string;
  appliancePort: number;
  accountPort: number;
  socketPort: number | null;
  dataDir: string | null;
  jwtSecret: string;
  latencyMs: number;
  fail: string[];
  unhealthy: string[];
  healthDelayMs: number;
  pipelineStepMs: number;
  manualClock: boolean;
  uploadLimitBytes: number;
  quiet: boolean;
  /** Seed of the forms chosen where several are allowed; none given = a fresh one. */
  seed: number | null;
}

// Development default only; any shared deployment passes --jwt-secret or SIM_JWT_SECRET.
const devSecret = "veltrium-sim-development-secret";

function int(name: string, text: string | undefined, fallback: number): number {
  if (text === undefined) return fallback;
  const value = Number(text);
  if (!Number.isInteger(value) || value < 0) throw new Error(`--${name} needs a non-negative integer, got "${text}"`);
  return value;
}

const defaultHost = "127.0.0.1";

// Loopback only: the simulator signs tokens with a development secret and trusts any caller.
function loopbackHost(text: string | undefined): string {
  if (text === undefined) return defaultHost;
  const octets = /^127\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(text);
  if (!octets?.slice(1).every((octet) => Number(octet) <= 255)) throw new Error(`--host needs a loopback address (127.x.y.z), got "${text}"`);
  return text;
}

function list(text: string | undefined): string[] {
  return text ? text.split(",").map((s) => s.trim()).filter(Boolean) : [];
}

export function parseOptions(argv: string[], env: NodeJS.ProcessEnv): Options {
  const { values } = parseArgs({
    args: argv,
    strict: true,
    options: {
      host: { type: "string" },
      "appliance-port": { type: "string" },
      "account-port": { type: "string" },
      "socket-port": { type: "string" },
      data: { type: "string" },
      "jwt-secret": { type: "string" },
      latency: { type: "string" },
      fail: { type: "string" },
      unhealthy: { type: "string" },
      "health-delay": { type: "string" },
      "pipeline-step": { type: "string" },
      "manual-clock": { type: "boolean" },
      "upload-limit": { type: "string" },
      quiet: { type: "boolean" },
      seed: { type: "string" },
    },
  });
  const host = loopbackHost(values.host);
  // The separate socket port stands in for the development default host only; on any other
  // address the sockets are where the appliance is, as on a real one.
  if (values["socket-port"] !== undefined && host !== defaultHost) throw new Error(`--socket-port goes with the default host ${defaultHost} only`);
  const seedText = values.seed ?? env.SIM_SEED;
  return {
    host,
    appliancePort: int("appliance-port", values["appliance-port"], 8787),
    accountPort: int("account-port", values["account-port"], 8788),
    socketPort: values["socket-port"] === undefined ? null : int("socket-port", values["socket-port"], 0),
    dataDir: values.data ?? null,
    jwtSecret: values["jwt-secret"] ?? env.SIM_JWT_SECRET ?? devSecret,
    latencyMs: int("latency", values.latency, 0),
    fail: list(values.fail),
    unhealthy: list(values.unhealthy),
    healthDelayMs: int("health-delay", values["health-delay"], 0),
    pipelineStepMs: int("pipeline-step", values["pipeline-step"], 400),
    manualClock: values["manual-clock"] ?? false,
    uploadLimitBytes: int("upload-limit", values["upload-limit"], 50 * 1024 * 1024),
    quiet: values.quiet ?? false,
    seed: seedText ? int("seed", seedText, 0) : null,
  };
}
