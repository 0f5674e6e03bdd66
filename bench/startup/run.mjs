// Start-up benchmark: the real app against a bare WebKitGTK window loading a
// static page, alternating runs in the same session. Prints medians and the
// app/baseline ratios for time to first script, time to the first drawn screen
// (the first contentful paint with the app's gate or sign-in screen, or the bare
// page's content, in #root; as the page's clock has it), time to
// load-finished and the PSS of the whole process tree (host, web and network
// processes), and the Brotli size of the JavaScript the app loaded before its
// first screen was drawn.
// Run under Xvfb and a private D-Bus session (scripts/bench does both).
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const [appBinary, bareBinary, runsArg, clientDist] = process.argv.slice(2);
const runs = Number(runsArg ?? 5);
const work = mkdtempSync(join(tmpdir(), "veltrium-bench-"));
const page = join(work, "page.html");
writeFileSync(
  page,
  `<!doctype html><html><head><meta charset="utf-8"><title>bare</title></head>
   <body><div id="root"><h1>Static page</h1><p>${"text ".repeat(200)}</p></div>
   <script>document.getElementById("root").dataset.ready = "1";</script></body></html>`,
);

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended while we looked
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKiB(pid) {
  let total = 0;
  for (const p of descendants(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // the process ended while we looked
    }
  }
  return total;
}

function once(binary, args, env) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const proc = spawn(binary, args, {
      env: { ...process.env, ...env, VELTRIUM_STARTUP_TRACE: "1", WEBKIT_DISABLE_COMPOSITING_MODE: "1" },
      stdio: ["ignore", "pipe", "inherit"],
    });
    const result = { resources: [] };
    let buffer = "";
    const timer = setTimeout(() => {
      proc.kill("SIGKILL");
      reject(new Error(`${binary} did not finish loading within 30 s`));
    }, 30_000);
    proc.stdout.on("data", (chunk) => {
      buffer += chunk;
      const lines = buffer.split("\n");
      buffer = lines.pop();
      for (const line of lines) {
        const m = /^trace: (\S+) (\d+)(?: (.*))?$/.exec(line);
        if (!m) continue;
        const at = Number(m[2]) - started;
        if (m[1] === "resource") result.resources.push({ at, uri: m[3] });
        else if (m[1] === "first-screen") result[m[1]] ??= Number(m[3]) - started;
        else result[m[1]] ??= at;
      }
      const settled = result["load-finished"] !== undefined && result["first-screen"] !== undefined;
      if (settled && result.pss === undefined) {
        result.pss = -1;
        setTimeout(() => {
          result.pss = pssKiB(proc.pid);
          clearTimeout(timer);
          proc.kill("SIGTERM");
        }, 2000);
      }
    });
    proc.on("exit", () => (result.pss > 0 ? resolve(result) : reject(new Error(`${binary} exited early`))));
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Bytes of the app's own JavaScript files requested before the first screen was drawn, Brotli
// quality 11 as the embedded files are stored.
function firstScreenScriptBytes(sample) {
  let total = 0;
  for (const { at, uri } of sample.resources) {
    const { protocol, pathname } = new URL(uri);
    if (at > sample["first-screen"] || protocol !== "app:" || !pathname.endsWith(".js")) continue;
    const file = readFileSync(join(clientDist, pathname));
    total += brotliCompressSync(file, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return total;
}
const samples = { app: [], bare: [] };
for (let i = 0; i < runs; i++) {
  const home = mkdtempSync(join(work, "home-"));
  samples.bare.push(await once(bareBinary, [page], {}));
  samples.app.push(await once(appBinary, [], { XDG_DATA_HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home }));
}

console.log(`start-up (median of ${runs} runs, app vs bare WebKitGTK window)`);
const goals = { "first-screen": 1.3, pss: 1.12 };
for (const [key, unit] of [["first-script", "ms"], ["first-screen", "ms"], ["load-finished", "ms"], ["pss", "KiB"]]) {
  const app = median(samples.app.map((s) => s[key]));
  const bare = median(samples.bare.map((s) => s[key]));
  const ratio = app / bare;
  const goal = goals[key] ? `  goal ≤ ${goals[key].toFixed(2)}× ${ratio <= goals[key] ? "met" : "MISSED"}` : "";
  console.log(`  ${key.padEnd(14)} app ${String(app).padStart(7)} ${unit}  bare ${String(bare).padStart(7)} ${unit}  ratio ${ratio.toFixed(2)}×${goal}`);
}
const scriptKiB = median(samples.app.map(firstScreenScriptBytes)) / 1024;
const scriptGoal = 150;
console.log(
  `  first-screen JavaScript ${scriptKiB.toFixed(1)} KiB Brotli  goal ≤ ${scriptGoal} KiB ${scriptKiB <= scriptGoal ? "met" : "MISSED"}`,
);
