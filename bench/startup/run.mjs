// Start-up benchmark: the real app against a bare WebKitGTK window loading a
// static page, alternating runs in the same session. Prints medians and the
// app/baseline ratios for time to first script, time to load-finished and
// the PSS of the whole process tree (host, web and network processes).
// Run under Xvfb and a private D-Bus session (scripts/bench does both).
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [appBinary, bareBinary, runsArg] = process.argv.slice(2);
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
    const result = {};
    let buffer = "";
    const timer = setTimeout(() => {
      proc.kill("SIGKILL");
      reject(new Error(`${binary} did not finish loading within 30 s`));
    }, 30_000);
    proc.stdout.on("data", (chunk) => {
      buffer += chunk;
      for (const m of buffer.matchAll(/^trace: (first-script|load-finished) (\d+)$/gm)) {
        result[m[1]] ??= Number(m[2]) - started;
      }
      if (result["load-finished"] !== undefined && result.pss === undefined) {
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
const samples = { app: [], bare: [] };
for (let i = 0; i < runs; i++) {
  const home = mkdtempSync(join(work, "home-"));
  samples.bare.push(await once(bareBinary, [page], {}));
  samples.app.push(await once(appBinary, [], { XDG_DATA_HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home }));
}

console.log(`start-up (median of ${runs} runs, app vs bare WebKitGTK window; goal ≤ 1.10×)`);
for (const [key, unit] of [["first-script", "ms"], ["load-finished", "ms"], ["pss", "KiB"]]) {
  const app = median(samples.app.map((s) => s[key]));
  const bare = median(samples.bare.map((s) => s[key]));
  console.log(`  ${key.padEnd(14)} app ${String(app).padStart(7)} ${unit}  bare ${String(bare).padStart(7)} ${unit}  ratio ${(app / bare).toFixed(2)}×`);
}
