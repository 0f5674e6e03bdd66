// Runs the browser suite: starts the simulator on free ports, builds the client against it,
// serves the build with `vite preview`, runs tests/ with node's test runner, then stops everything.
// With no files named, the fault sweep runs in a second lane of its own (simulator, build, preview
// and browser) beside the other files, as both mostly wait on pages and clocks; BROWSER_LANES=1
// runs everything in one lane. TEST_NAME_PATTERN runs only the tests whose names match it.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { freePort, startSimulator } from "../../sim/launch.js";

const root = fileURLToPath(new URL("../../", import.meta.url));
const here = fileURLToPath(new URL(".", import.meta.url));
const vite = join(root, "client/node_modules/vite/bin/vite.js");
const children = [];
/** Stops for what was started through other helpers. */
const stops = [];
const outDirs = [];
let builds = Promise.resolve();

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

/**
 * Runs `files` against a simulator, build and preview of their own; returns the test runner's exit
 * code. A lane run beside another keeps its report and prints it whole at the end.
 */
async function runLane(name, files, { buffered }) {
  // SIM_SEED (inherited) replays a run's choice of message forms; the seed is printed either way.
  const sim = await startSimulator();
  stops.push(() => sim.stop());
  console.error(`${name}: simulator seed ${sim.seed}`);
  const outDir = mkdtempSync(join(tmpdir(), "veltrium-e2e-"));
  outDirs.push(outDir);

  // One build at a time: vite allows one per project.
  const building = builds.then(async () => {
    const build = start(process.execPath, [vite, "build", "--outDir", outDir, "--emptyOutDir", "--logLevel", "warn"], {
      cwd: join(root, "client"),
      stdio: "inherit",
      // The built-in default stays a name that does not resolve: tests give the simulator's address
      // through local storage or the connection screen.
      env: { ...process.env, ACCOUNT_URL: sim.account, BOX_HOST: "veltrium.local", LOGO_URL: "/logo.png" },
    });
    const [built] = await once(build, "exit");
    if (built !== 0) throw new Error(`${name}: client build failed`);
  });
  builds = building.catch(() => undefined);
  await building;

  const port = await freePort();
  // NO_COLOR: with CI set, vite colours its output and the "Local:" line no longer matches.
  // --bypass-lock: vite allows one preview per project; each lane serves its own build.
  const preview = start(process.execPath, [vite, "preview", "--outDir", outDir, "--host", "127.0.0.1", "--port", String(port), "--strictPort", "--bypass-lock"], {
    cwd: join(root, "client"),
    env: { ...process.env, NO_COLOR: "1" },
  });
  await firstLineMatching(preview, /Local:/);

  const only = process.env.TEST_NAME_PATTERN ? [`--test-name-pattern=${process.env.TEST_NAME_PATTERN}`] : [];
  const tests = start(process.execPath, ["--test", "--test-concurrency=1", ...only, ...files], {
    cwd: here,
    stdio: ["ignore", buffered ? "pipe" : "inherit", buffered ? "pipe" : "inherit"],
    env: { ...process.env, E2E_APP_URL: `http://127.0.0.1:${port}`, E2E_APPLIANCE_URL: sim.appliance, E2E_ACCOUNT_URL: sim.account, E2E_CONTROL_URL: sim.control },
  });
  const report = [];
  if (buffered) {
    tests.stdout.on("data", (chunk) => report.push(chunk));
    tests.stderr.on("data", (chunk) => report.push(chunk));
  }
  const [code] = await once(tests, "exit");
  if (buffered) process.stdout.write(`\n=== browser lane: ${name}\n${Buffer.concat(report).toString()}`);
  return code ?? 1;
}

/** The lanes: the files named on the command line (relative to e2e/browser) in one, or all of tests/. */
function lanes() {
  const named = process.argv.slice(2);
  if (named.length) return [["named", named]];
  if (process.env.BROWSER_LANES === "1") return [["all", ["tests/"]]];
  const sweep = "tests/faults.test.js";
  const others = readdirSync(join(here, "tests"))
    .filter((file) => file.endsWith(".test.js"))
    .map((file) => `tests/${file}`)
    .filter((file) => file !== sweep);
  return [
    ["fault sweep", [sweep]],
    ["screens", others],
  ];
}

let status = 1;
try {
  const chosen = lanes();
  const codes = await Promise.all(chosen.map(([name, files]) => runLane(name, files, { buffered: chosen.length > 1 })));
  status = codes.find((code) => code !== 0) ?? 0;
} catch (error) {
  console.error("browser suite:", error);
} finally {
  await stopAll();
  for (const dir of outDirs) rmSync(dir, { recursive: true, force: true });
}
process.exit(status);
