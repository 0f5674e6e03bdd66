// Update flows of the real updater code against a local HTTPS server: what
// each server behaviour makes the commands answer, log and emit, and that no
// failure or interruption leaves the installed program anything but the old
// or the new file, whole.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { after, before, describe, test } from "node:test";
import { makeTrust, sign, startUpdateServer } from "../../../scripts/update-server/server.mjs";

const PROBE = process.env.UPDATE_PROBE;
const work = mkdtempSync(join(tmpdir(), "veltrium-update-test-"));
const OLD = Buffer.concat([Buffer.from("\x7fELF old program "), Buffer.alloc(300, 1)]);
const NEW = Buffer.concat([Buffer.from("\x7fELF new program "), Buffer.alloc(583, 2)]); // 600 bytes
const BIG = Buffer.concat([Buffer.from("\x7fELF big program "), Buffer.alloc(6 << 20, 3)]);

let trust;
let server;
let file = 0;

function fixture(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

function installed(bytes = OLD) {
  const dir = mkdtempSync(join(work, "install-"));
  const target = join(dir, "veltrium");
  writeFileSync(target, bytes);
  chmodSync(target, 0o755);
  return target;
}

/** A signed package and the server state that offers it. */
function offer(bytes, { version = "2.2.0", legacy = false, ...rest } = {}) {
  const pkg = fixture(`package-${file++}`, bytes);
  server.set({ mode: "ok", pieces: undefined, gate: undefined, notes: "Bug fixes",
    pubDate: "2026-12-01T10:00:00Z", version, package: pkg, signature: sign(trust, pkg, { legacy }), ...rest });
}

/** Starts the probe; `onLine` sees each output line as it comes. */
function startProbe(command, { target, pubkey = trust.pubkey, ca = trust.cert, endpoint = server.endpoint,
  extra = [], env = {}, onLine = () => {} } = {}) {
  const args = [command, "--endpoint", endpoint, "--pubkey", pubkey, "--target", target ?? installed()];
  if (ca) args.push("--ca", ca);
  const child = spawn(PROBE, [...args, ...extra], { env: { ...process.env, ...env } });
  const lines = [];
  createInterface({ input: child.stdout }).on("line", (line) => { lines.push(line); onLine(line, child); });
  let stderr = "";
  child.stderr.on("data", (d) => { stderr += d; });
  const done = new Promise((resolve) => child.on("close", (code, signal) => resolve({ code, signal, stderr })));
  return { child, lines, done };
}

async function probe(command, options) {
  const { lines, done } = startProbe(command, options);
  const { code, stderr } = await done;
  assert.equal(code, 0, stderr);
  const last = lines.at(-1);
  const events = lines.filter((l) => l.startsWith("event ")).map((l) => {
    const [, name, payload] = l.match(/^event (\S+) (.*)$/);
    return { name, payload: JSON.parse(payload) };
  });
  return {
    lines,
    events,
    resolved: last.startsWith("resolve ") ? JSON.parse(last.slice(8)) : undefined,
    rejected: last.startsWith("reject ") ? last.slice(7) : undefined,
  };
}

function leftovers(target) {
  return readdirSync(join(target, "..")).filter((name) => name !== "veltrium");
}

const NO_UPDATE_LINES = [
  "No update available - updater.check() returned None",
  "This usually means:",
  "  1. Current version is >= available version",
  "  2. Update manifest was fetched but no newer version found",
  "  3. Signature verification might have failed silently",
];

before(async () => {
  trust = makeTrust(mkdtempSync(join(work, "trust-")));
  server = await startUpdateServer(trust, {});
});
after(() => server.close());

describe("check_for_updates", () => {
  const cases = [
    { name: "a newer release", state: {}, resolved: { available: true, version: "2.2.0", body: "Bug fixes",
      date: "2026-12-01 10:00:00 +00:00" }, lines: ["Update found: 2.2.0", "Update details: current=2.1.0, available=2.2.0"] },
    { name: "the single-platform form", state: { mode: "flat", version: "3.0.0-beta.1" },
      resolved: { available: true, version: "3.0.0-beta.1", body: "Bug fixes", date: "2026-12-01 10:00:00 +00:00" } },
    { name: "no notes and no date", state: { notes: undefined, pubDate: undefined },
      resolved: { available: true, version: "2.2.0", body: "", date: "" } },
    { name: "a date with an offset", state: { pubDate: "2026-12-01T10:00:00.5+02:00" },
      resolved: { available: true, version: "2.2.0", body: "Bug fixes", date: "2026-12-01 10:00:00 +02:00" } },
    { name: "204", state: { mode: "204" }, resolved: { available: false }, lines: NO_UPDATE_LINES },
    { name: "the same version", state: { version: "2.1.0" }, resolved: { available: false }, lines: NO_UPDATE_LINES },
    { name: "an older version", state: { version: "2.1.0-rc.1" }, resolved: { available: false } },
    { name: "404", state: { mode: "404" }, resolved: { available: false }, lines: [
      "Update check error: Could not fetch a valid release JSON from the remote",
      "Error details: ReleaseNotFound(\"Could not fetch a valid release JSON from the remote\")",
      "No update manifest found - likely running latest version",
      () => `Attempted URL: https://127.0.0.1:${server.port}/update/linux/x86_64/latest.json`] },
    { name: "a missing platform", state: { mode: "no-platform" }, rejected:
      "Failed to check for updates: the platform `linux-x86_64` was not found on the response `platforms` object" },
    { name: "a missing platform on an old release", state: { mode: "no-platform", version: "2.0.0" },
      resolved: { available: false } },
    { name: "a manifest that is not JSON", state: { mode: "bad-manifest" }, rejected: /^Failed to check for updates: \S/ },
    { name: "a date that is not RFC 3339", state: { pubDate: "1 Dec 2026" },
      rejected: /^Failed to check for updates: invalid value for `pub_date`: / },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      offer(NEW, c.state);
      const r = await probe("check");
      assert.deepEqual(r.lines.slice(0, 4), ["Checking for updates...", "Current version: 2.1.0",
        "System info: target=linux, arch=x86_64",
        `Expected update URL: https://127.0.0.1:${server.port}/update/linux/x86_64/latest.json`]);
      if (c.resolved) assert.deepEqual(r.resolved, c.resolved);
      if (typeof c.rejected === "string") assert.equal(r.rejected, c.rejected);
      if (c.rejected instanceof RegExp) assert.match(r.rejected, c.rejected);
      for (const line of c.lines ?? []) assert.ok(r.lines.includes(typeof line === "function" ? line() : line), line);
    });
  }

  test("an updater that cannot be made is reported as a development build", async () => {
    offer(NEW);
    for (const options of [{ pubkey: "" }, { endpoint: server.endpoint.replace("https:", "http:") }, { pubkey: "bm90IGEga2V5" }]) {
      const r = await probe("check", options);
      assert.match(r.rejected, /^Updater not available: .+\. This is normal in development builds\.$/);
    }
  });

  test("a server certificate the updater does not trust fails the check", async () => {
    offer(NEW);
    const r = await probe("check", { ca: null });
    assert.match(r.rejected, /^Failed to check for updates: /);
    assert.ok(r.lines.some((l) => l.startsWith("Error details: Network(")));
  });
});

describe("install_update", () => {
  test("installs a signed package over the program, keeping its mode", async () => {
    for (const legacy of [false, true]) {
      offer(NEW, { legacy });
      const target = installed();
      const r = await probe("install", { target });
      assert.equal(r.resolved, null, r.lines.join("\n"));
      assert.deepEqual(readFileSync(target), NEW);
      assert.equal(statSync(target).mode & 0o777, 0o755);
      assert.deepEqual(leftovers(target), []);
      assert.deepEqual(r.lines.slice(0, 4), ["install_update: Starting update installation process",
        "install_update: Checking for updates before install", "install_update: Update found - version 2.2.0",
        `install_update: Download URL: https://127.0.0.1:${server.port}/packages/veltrium-2.2.0`]);
      assert.deepEqual(r.lines.slice(-3), ["download finished", "install_update: Update installed successfully", "resolve null"]);
    }
  });

  test("pieces of 100, 200 and 300 bytes with a length give running totals, then one finish", async () => {
    // Each piece is sent once the probe has reported the one before.
    let seen = 0;
    let wake = () => {};
    const reached = (n) => new Promise((resolve) => {
      const poll = () => (seen >= n ? resolve() : (wake = poll));
      poll();
    });
    offer(NEW, { pieces: [100, 200, 300], gate: reached });
    const { lines, done } = startProbe("install", {
      onLine: (line) => { if (line.startsWith("event update-progress")) { seen += 1; wake(); } },
    });
    await done;
    const events = lines.filter((l) => l.startsWith("event "));
    assert.equal(events.length, 4, lines.join("\n"));
    const progress = events.slice(0, 3).map((l) => JSON.parse(l.slice("event update-progress ".length)));
    assert.deepEqual(progress.map((p) => [p.downloaded, p.total]), [[100, 600], [300, 600], [600, 600]]);
    assert.deepEqual(progress.map((p) => p.progress.toFixed(1)), ["16.7", "50.0", "100.0"]);
    assert.equal(events[3], "event update-download-finished null");
    assert.ok(lines.includes("downloaded 100 of Some(600) (16.666666666666664%)"));
    assert.ok(lines.includes("downloaded 600 of Some(600) (100%)"));
  });

  test("a download without Content-Length reports no total and 0 %", async () => {
    offer(NEW, { mode: "no-length" });
    const target = installed();
    const r = await probe("install", { target });
    const progress = r.events.filter((e) => e.name === "update-progress").map((e) => e.payload);
    assert.ok(progress.length >= 1);
    assert.ok(progress.every((p) => p.total === null && p.progress === 0));
    assert.equal(progress.at(-1).downloaded, NEW.length);
    assert.ok(r.lines.includes(`downloaded ${NEW.length} of None (0%)`));
    assert.deepEqual(readFileSync(target), NEW);
  });

  const refusals = [
    { name: "no manifest", state: { mode: "404" },
      rejected: "Failed to check for updates: Could not fetch a valid release JSON from the remote" },
    { name: "no newer release", state: { version: "2.1.0" }, rejected: "No update available" },
    { name: "a package answered with 404", state: { mode: "download-404" },
      rejected: "Failed to install update: Download request failed with status: 404 Not Found" },
    { name: "a tampered package", state: { mode: "tampered" },
      rejected: "Failed to install update: The signature does not match the package" },
    { name: "a cut-off download", state: { mode: "cut" }, rejected: /^Failed to install update: / },
    { name: "a signature that is not base64", state: { signature: "not base64!" },
      rejected: /^Failed to install update: The signature could not be decoded as base64/ },
    { name: "a signature by another key", state: () => {
      const other = makeTrust(mkdtempSync(join(work, "other-")));
      return { signature: sign(other, fixture("other-package", NEW)) };
    }, rejected: /^Failed to install update: The signature was made with a different key/ },
    { name: "a signed package that is not a program", bytes: Buffer.from("#!/bin/sh\necho hi\n"),
      rejected: "Failed to install update: the package is not a program file" },
  ];
  for (const c of refusals) {
    test(`${c.name} leaves the program untouched`, async () => {
      offer(c.bytes ?? NEW, typeof c.state === "function" ? c.state() : c.state);
      const target = installed();
      const r = await probe("install", { target });
      if (typeof c.rejected === "string") assert.equal(r.rejected, c.rejected, r.lines.join("\n"));
      else assert.match(r.rejected, c.rejected, r.lines.join("\n"));
      assert.deepEqual(readFileSync(target), OLD);
      assert.deepEqual(leftovers(target), []);
    });
  }

  test("a Debian install runs the package tool through the authorisation agent, argv only", async () => {
    const deb = Buffer.concat([Buffer.from("!<arch>\ndebian-binary   "), Buffer.alloc(100, 4)]);
    offer(deb);
    const cache = mkdtempSync(join(work, "cache-"));
    const record = join(work, "dpkg-record");
    const r = await probe("install", { extra: ["--deb", "--record", record], env: { XDG_CACHE_HOME: cache } });
    assert.equal(r.resolved, null, r.lines.join("\n"));
    const [argv] = readFileSync(record, "utf8").trim().split("\n").map((l) => JSON.parse(l));
    assert.deepEqual(argv.slice(0, 3), ["pkexec", "dpkg", "-i"]);
    assert.ok(argv[3].startsWith(join(cache, "veltrium", "update") + "/"));
  });
});

describe("interrupted installs", () => {
  // Kill points: before the download, after each piece, and at several moments
  // after the download ended (verification, sync, rename).
  const PIECES = Array(8).fill(BIG.length >> 3);
  const points = [
    ...["install_update: Download URL:", ...PIECES.map((_, i) => `piece ${i + 1}`)].map((at) => ({ at })),
    ...[0, 1, 3, 10, 30].map((delay) => ({ at: "download finished", delay })),
  ];
  for (const point of points) {
    test(`killed at ${point.at}${point.delay !== undefined ? ` + ${point.delay} ms` : ""}`, async () => {
      let probeChild;
      offer(BIG, { pieces: PIECES, gate: (index) => {
        if (point.at === `piece ${index}`) probeChild.kill("SIGKILL");
        return new Promise((resolve) => setImmediate(resolve));
      } });
      const target = installed();
      const run = startProbe("install", { target, onLine: (line, child) => {
        if (!line.startsWith(point.at)) return;
        if (point.delay === undefined) child.kill("SIGKILL");
        else setTimeout(() => child.kill("SIGKILL"), point.delay);
      } });
      probeChild = run.child;
      await run.done;
      const now = readFileSync(target);
      assert.ok(now.equals(OLD) || now.equals(BIG), "the program is the old or the new file, whole");

      // The next start removes what the killed install left behind.
      await probe("check", { target });
      assert.deepEqual(leftovers(target), []);
    });
  }
});
