// Memory of the running app, read from /proc: the host process and its WebKit children.
import { readdirSync, readFileSync, readlinkSync, realpathSync } from "node:fs";

function processes() {
  const all = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      all.push({ pid: Number(entry), name: stat.slice(stat.indexOf("(") + 1, close), ppid: Number(stat.slice(close + 2).split(" ")[1]) });
    } catch {
      // the process ended while we looked
    }
  }
  return all;
}

/**
 * PSS in KiB of one process, whole and without its file-backed pages. The file-backed part (the
 * libraries' code and data) is shared with every other process mapping the same files, so it
 * falls and rises as other WebKit programs on the machine start and end; the rest is what the
 * process allocated.
 */
function pssKiB(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, "m").exec(rollup)?.[1] ?? 0);
    return { pss: field("Pss"), allocated: field("Pss_Anon") + field("Pss_Shmem") };
  } catch {
    return { pss: 0, allocated: 0 };
  }
}

/** The pid of the newest process running `binary`. */
export function findHost(binary) {
  const target = realpathSync(binary);
  let found = 0;
  for (const { pid } of processes()) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === target) found = Math.max(found, pid);
    } catch {
      // not ours to read, or gone
    }
  }
  if (!found) throw new Error(`no running ${binary}`);
  return found;
}

/**
 * PSS in KiB of the host and of its web processes (WebKitWebProcess children), whole and, as
 * `allocated`, without file-backed pages.
 */
export function sample(hostPid) {
  const web = processes()
    .filter((p) => p.ppid === hostPid && p.name.startsWith("WebKitWebProces"))
    .map((p) => pssKiB(p.pid));
  const host = pssKiB(hostPid);
  const sum = (key) => web.reduce((total, p) => total + p[key], 0);
  return { host: host.pss, web: sum("pss"), allocated: { host: host.allocated, web: sum("allocated") } };
}

/** Least-squares slope and intercept of y against x. */
export function fit(points) {
  const n = points.length;
  const mx = points.reduce((s, p) => s + p.x, 0) / n;
  const my = points.reduce((s, p) => s + p.y, 0) / n;
  let sxy = 0;
  let sxx = 0;
  for (const p of points) {
    sxy += (p.x - mx) * (p.y - my);
    sxx += (p.x - mx) ** 2;
  }
  const slope = sxx ? sxy / sxx : 0;
  return { slope, intercept: my - slope * mx };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/**
 * Growth after warm-up: the median of the last tenth of the samples against the median of the
 * tenth right after warm-up, so one collection pause at either end does not decide it.
 */
export function growth(values) {
  const tenth = Math.max(1, Math.floor(values.length / 10));
  return median(values.slice(-tenth)) - median(values.slice(0, tenth));
}

/** A small SVG of host, web, total and allocated MiB against turns, with the fitted line of the allocated. */
export function plot(points, line, warmUpTurns) {
  const width = 640;
  const height = 320;
  const pad = 48;
  const maxX = Math.max(...points.map((p) => p.turn), 1);
  const maxY = Math.max(...points.map((p) => p.host + p.web), 1) * 1.1;
  const x = (turn) => pad + ((width - 2 * pad) * turn) / maxX;
  const y = (mib) => height - pad - ((height - 2 * pad) * mib) / maxY;
  const path = (value) => points.map((p, i) => `${i ? "L" : "M"}${x(p.turn).toFixed(1)},${y(value(p)).toFixed(1)}`).join(" ");
  const after = points.filter((p) => p.turn >= warmUpTurns);
  const first = after[0]?.turn ?? 0;
  const last = after.at(-1)?.turn ?? maxX;
  const ticks = [0, 0.25, 0.5, 0.75, 1].map((f) => Math.round(maxY * f));
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" font-family="sans-serif" font-size="11">
<rect width="100%" height="100%" fill="white"/>
${ticks.map((t) => `<text x="4" y="${y(t) + 4}">${t} MiB</text><line x1="${pad}" x2="${width - pad}" y1="${y(t)}" y2="${y(t)}" stroke="#ddd"/>`).join("\n")}
<text x="${width / 2 - 20}" y="${height - 12}">turns (0–${maxX})</text>
<line x1="${x(warmUpTurns)}" x2="${x(warmUpTurns)}" y1="${pad}" y2="${height - pad}" stroke="#aaa" stroke-dasharray="4 3"/>
<path d="${path((p) => p.host + p.web)}" fill="none" stroke="#222" stroke-width="1.5"/>
<path d="${path((p) => p.web)}" fill="none" stroke="#1f6fd1"/>
<path d="${path((p) => p.host)}" fill="none" stroke="#d1601f"/>
<path d="${path((p) => p.allocated)}" fill="none" stroke="#2a9d4b"/>
<line x1="${x(first)}" y1="${y(line.intercept + line.slope * first)}" x2="${x(last)}" y2="${y(line.intercept + line.slope * last)}" stroke="#c00" stroke-dasharray="6 3"/>
<text x="${pad}" y="16"><tspan fill="#222">total</tspan> · <tspan fill="#1f6fd1">web</tspan> · <tspan fill="#d1601f">host</tspan> · <tspan fill="#2a9d4b">allocated</tspan> · <tspan fill="#c00">fit after warm-up</tspan></text>
</svg>
`;
}
