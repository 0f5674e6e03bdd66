// Runs the browser suite: starts the simulator on free ports, builds the client against it,
// serves the build with `vite preview`, runs tests/ with node's test runner, then stops everything.
import { spawn, spawnSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { freePort, startSimulator } from "../../sim/launch.js";

const root = fileURLToPath(new URL("../../", import.meta.url));
const here = fileURLToPath(new URL(".", import.meta.url));
const children = [];
/** Stops for what was started through other helpers. */
const stops = [];

/** Starts a process in its own group, so stopping it also stops whatever it started. */
function start(command, args, options) {
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "inherit"], detached: true, ...options });
  children.push(child);
  return child;
}

async function firstLineMatching(child, pattern) {
  for await (const line of createInterface({ input: child.stdout })) {
    const match = line.match(pattern);
    if (match) return match;
  }
  throw new Error(`process ended before printing ${pattern}`);
}

async function stopAll() {
  await Promise.all([
    ...stops.map((stop) => stop()),
    ...children.map(async (child) => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = once(child, "exit");
      process.kill(-child.pid, "SIGTERM");
      await exited;
    }),
  ]);
}

let status = 1;
const outDir = mkdtempSync(join(tmpdir(), "veltrium-e2e-"));
try {
  // SIM_SEED (inherited) replays a run's choice of message forms; the seed is printed either way.
  const sim = await startSimulator();
  stops.push(() => sim.stop());
  console.error(`simulator seed ${sim.seed}`);
  const vite = join(root, "client/node_modules/vite/bin/vite.js");

  const build = spawnSync(process.execPath, [vite, "build", "--outDir", outDir, "--emptyOutDir", "--logLevel", "warn"], {
    cwd: join(root, "client"),
    stdio: "inherit",
    // The built-in default stays a name that does not resolve: tests give the simulator's address
    // through local storage or the connection screen.
    env: { ...process.env, ACCOUNT_URL: sim.account, BOX_HOST: "veltrium.local", LOGO_URL: "/logo.png" },
  });
  if (build.status !== 0) throw new Error("client build failed");

  const port = await freePort();
  // NO_COLOR: with CI set, vite colours its output and the "Local:" line no longer matches.
  // --bypass-lock: vite allows one preview per project; parallel suite runs each serve their own build.
  const preview = start(process.execPath, [vite, "preview", "--outDir", outDir, "--host", "127.0.0.1", "--port", String(port), "--strictPort", "--bypass-lock"], {
    cwd: join(root, "client"),
    env: { ...process.env, NO_COLOR: "1" },
  });
  await firstLineMatching(preview, /Local:/);

  // Test files may be named on the command line (relative to e2e/browser); all of tests/ otherwise.
  const files = process.argv.slice(2);
  const tests = spawn(process.execPath, ["--test", "--test-concurrency=1", ...(files.length ? files : ["tests/"])], {
    cwd: here,
    stdio: "inherit",
    env: { ...process.env, E2E_APP_URL: `http://127.0.0.1:${port}`, E2E_APPLIANCE_URL: sim.appliance, E2E_ACCOUNT_URL: sim.account, E2E_CONTROL_URL: sim.control },
  });
  const [code] = await once(tests, "exit");
  status = code ?? 1;
} catch (error) {
  console.error("browser suite:", error);
} finally {
  await stopAll();
  rmSync(outDir, { recursive: true, force: true });
}
process.exit(status);
