// Starts the simulator for one test file. The account service's address is
// baked into the build, so it listens where the build points (ACCOUNT_URL,
// the developer default otherwise); the appliance takes a free port.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { join } from "node:path";
import { root } from "./harness.js";

const accountPort = new URL(process.env.ACCOUNT_URL ?? "http://127.0.0.1:8788").port;

export async function startSimulator() {
  const args = ["--appliance-port", "0", "--account-port", accountPort, "--quiet"];
  const proc = spawn("npm", ["--prefix", join(root, "sim"), "start", "--silent", "--", ...args], {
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
  return {
    ...urls,
    async token() {
      const response = await fetch(`${urls.control}/token`, { method: "POST", body: "{}" });
      return (await response.json()).token;
    },
    async stop() {
      if (proc.exitCode !== null) return;
      const exited = new Promise((r) => proc.once("exit", r));
      process.kill(-proc.pid, "SIGTERM");
      await exited;
    },
  };
}
