// Self-update of a 200 MB package through the real updater code (the probe):
// peak resident memory against the same install of a 1 KB package, and the
// time from the end of the download to the finished install (verification,
// sync, rename) against `minisign -V` of the same file.
// node bench/update/run.mjs <veltrium-update-probe>
import { execFile, spawn } from "node:child_process";
import { chmodSync, mkdtempSync, openSync, writeSync, closeSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { promisify } from "node:util";
import { makeTrust, sign, startUpdateServer } from "../../scripts/update-server/server.mjs";

const probe = process.argv[2];
const work = mkdtempSync(join(tmpdir(), "veltrium-update-bench-"));
const trust = makeTrust(mkdtempSync(join(work, "trust-")));
const server = await startUpdateServer(trust, {});

function makePackage(name, bytes) {
  const path = join(work, name);
  const fd = openSync(path, "w");
  writeSync(fd, Buffer.from("\x7fELF"));
  const block = Buffer.alloc(1 << 20);
  for (let left = bytes - 4; left > 0; left -= block.length) {
    for (let i = 0; i < block.length; i += 4096) block[i] = (left + i) & 0xff;
    writeSync(fd, block, 0, Math.min(left, block.length));
  }
  closeSync(fd);
  return path;
}

/** One install under /usr/bin/time: peak RSS in kB and the ms from "download finished" to the answer. */
async function install(pkg) {
  server.set({ package: pkg, version: "9.0.0", signature: sign(trust, pkg, { version: "9.0.0" }) });
  const target = join(work, `installed-${Date.now()}`);
  writeFileSync(target, "\x7fELF old");
  chmodSync(target, 0o755);
  const child = spawn("/usr/bin/time", ["-f", "maxrss %M", probe, "install", "--endpoint", server.endpoint,
    "--pubkey", trust.pubkey, "--ca", trust.cert, "--target", target], { stdio: ["ignore", "pipe", "pipe"] });
  let finished = 0;
  let answered = 0;
  createInterface({ input: child.stdout }).on("line", (line) => {
    if (line === "download finished") finished = performance.now();
    if (line.startsWith("resolve") || line.startsWith("reject")) answered = performance.now();
    if (line.startsWith("reject")) console.error(line);
  });
  let stderr = "";
  child.stderr.on("data", (d) => { stderr += d; });
  await new Promise((resolve) => child.on("close", resolve));
  rmSync(target, { force: true });
  return { rss: Number(stderr.match(/maxrss (\d+)/)[1]), afterDownload: answered - finished };
}

async function minisignVerify(pkg) {
  const pub = join(trust.dir, "minisign.pub");
  const start = performance.now();
  await promisify(execFile)("minisign", ["-V", "-q", "-p", pub, "-m", pkg]);
  return performance.now() - start;
}

try {
  const small = makePackage("small", 1024);
  const big = makePackage("big", 200 << 20);
  const base = await install(small);
  const large = await install(big);
  const growthMb = (large.rss - base.rss) / 1024;
  const reference = await minisignVerify(big);
  console.log(`peak memory growth for a 200 MB update: ${growthMb.toFixed(1)} MB (goal < 16 MB; ` +
    `${(large.rss / base.rss).toFixed(2)}x the peak of a 1 KB update)`);
  console.log(`verify + install after the download: ${large.afterDownload.toFixed(0)} ms = ` +
    `${(large.afterDownload / reference).toFixed(2)}x minisign -V (${reference.toFixed(0)} ms; goal <= 1.5x)`);
} finally {
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
