// Starts the simulator for one test file. The account service's address is
// baked into the build, so it listens where the build points (ACCOUNT_URL,
// the developer default otherwise); the appliance takes a free port.
import { spawn } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { createInterface } from "node:readline";
import { join } from "node:path";
import { root } from "./harness.js";

const accountPort = new URL(process.env.ACCOUNT_URL ?? "http://127.0.0.1:8788").port;

async function launch(args) {
  const proc = spawn("npm", ["--prefix", join(root, "sim"), "start", "--silent", "--", ...args, "--quiet"], {
    stdio: ["ignore", "pipe", "inherit"],
    detached: true,
  });
  let urls;
  for await (const line of createInterface({ input: proc.stdout })) {
    if (line.startsWith("{")) {
      urls = JSON.parse(line);
      break;
    }
  }
  if (!urls) throw new Error("the simulator ended before printing its addresses");
  proc.stdout.resume();
  return { proc, urls };
}

async function end(proc) {
  if (proc.exitCode !== null) return;
  const exited = new Promise((r) => proc.once("exit", r));
  process.kill(-proc.pid, "SIGTERM");
  await exited;
}

/**
 * With `keepData`, the state lives in a data folder, so `stop()` then `start()` takes the
 * appliance away and brings it back on the same ports with everything it held. A simulator
 * started with `account: false` leaves the account service to another one (on a free port of
 * its own), so the appliance can go away while the account service stays.
 */
export async function startSimulator({ keepData = false, account = true } = {}) {
  const data = keepData ? ["--data", mkdtempSync(join(tmpdir(), "veltrium-sim-"))] : [];
  let { proc, urls } = await launch(["--appliance-port", "0", "--account-port", account ? accountPort : "0", ...data]);
  const appliancePort = new URL(urls.appliance).port;
  const ownAccountPort = new URL(urls.account).port;
  return {
    ...urls,
    async token() {
      const response = await fetch(`${urls.control}/token`, { method: "POST", body: "{}" });
      return (await response.json()).token;
    },
    async stop() {
      await end(proc);
    },
    async start() {
      if (proc.exitCode === null) return;
      ({ proc } = await launch(["--appliance-port", appliancePort, "--account-port", ownAccountPort, ...data]));
    },
  };
}
