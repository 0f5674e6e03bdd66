// Starts the simulator the way every test harness does: `npm start` in its own process group,
// reading the first line it prints (the JSON object of its base URLs).
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createServer } from "node:net";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const simDir = fileURLToPath(new URL(".", import.meta.url));

/** `host` is the loopback address both servers listen on (the simulator's default when absent). */
export async function startSimulator({ host, appliancePort = 0, accountPort = 0, args = [] } = {}) {
  const hostArgs = host === undefined ? [] : ["--host", host];
  const child = spawn(
    "npm",
    ["--prefix", simDir, "start", "--silent", "--", ...hostArgs, "--appliance-port", String(appliancePort), "--account-port", String(accountPort), "--quiet", ...args],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  const exited = once(child, "exit").then(([code]) => code);
  const lines = createInterface({ input: child.stdout });
  const firstLine = await Promise.race([
    once(lines, "line").then(([line]) => line),
    exited.then((code) => {
      throw new Error(`the simulator ended (exit ${code}) before printing its addresses`);
    }),
  ]);
  lines.on("line", () => {});
  const urls = JSON.parse(firstLine);
  return {
    ...urls,
    child,
    firstLine,
    async token() {
      const response = await fetch(`${urls.control}/token`, { method: "POST", body: "{}" });
      return (await response.json()).token;
    },
    /** npm hands SIGTERM on to the simulator and exits with its code. */
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
      return exited;
    },
  };
}

/** A loopback TCP port that was free a moment ago. */
export async function freePort() {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address();
  await new Promise((closed) => server.close(closed));
  return port;
}
