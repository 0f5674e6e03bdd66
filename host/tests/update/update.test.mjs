// Update flows of the real updater code against a local HTTPS server: what
// each server behaviour makes the commands answer, log and emit, and that no
// failure or interruption leaves the installed program anything but the old
// or the new file, whole.
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { chmodSync, existsSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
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

/** A signed package and the server state that offers it; `signedAs` is the version in its signature. */
function offer(bytes, { version = "2.2.0", legacy = false, signedAs = version, ...rest } = {}) {
  const pkg = fixture(`package-${file++}`, bytes);
  const signature = sign(trust, pkg, { legacy, version: signedAs });
  server.set({ mode: "ok", pieces: undefined, gate: undefined, notes: "Bug fixes",
    pubDate: "2026-12-01T10:00:00Z", version, package: pkg, signature, ...rest });
  return { pkg, signature };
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

  test("compressing, redirecting and chunking hosts serve the manifest", async () => {
    for (const mode of ["gzip", "redirect", "chunked"]) {
      offer(NEW, { mode });
      const r = await probe("check");
      assert.deepEqual(r.resolved, { available: true, version: "2.2.0", body: "Bug fixes",
        date: "2026-12-01 10:00:00 +00:00" }, `${mode}: ${r.lines.join("\n")}`);
    }
  });

  test("a host that never answers fails the check after the time limit", async () => {
    offer(NEW, { mode: "silent" });
    const r = await probe("check", { extra: ["--timeout", "1"] });
    assert.equal(r.rejected, "Failed to check for updates: the update server did not answer within 1 s " +
      `(https://127.0.0.1:${server.port}/update/linux/x86_64/latest.json)`);
  });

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
      assert.deepEqual(r.lines.slice(-5), ["download finished", "event update-installing null",
        "install_update: Package verified, installing", "install_update: Update installed successfully", "resolve null"]);
      // The page hears each phase begin: download, then verification, then installation.
      assert.deepEqual([...new Set(r.events.map((e) => e.name))],
        ["update-progress", "update-download-finished", "update-installing"]);
    }
  });

  test("a package signed with the release signing script installs", async () => {
    const { pkg } = offer(NEW);
    const script = new URL("../../../scripts/sign-release", import.meta.url).pathname;
    const signature = execFileSync(script, [pkg, "2.2.0", trust.secretKey], { stdio: ["ignore", "pipe", "ignore"] });
    server.set({ signature: signature.toString().trim() });
    const target = installed();
    const r = await probe("install", { target });
    assert.equal(r.resolved, null, r.lines.join("\n"));
    assert.deepEqual(readFileSync(target), NEW);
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
    assert.equal(events.length, 5, lines.join("\n"));
    const progress = events.slice(0, 3).map((l) => JSON.parse(l.slice("event update-progress ".length)));
    assert.deepEqual(progress.map((p) => [p.downloaded, p.total]), [[100, 600], [300, 600], [600, 600]]);
    assert.deepEqual(progress.map((p) => p.progress.toFixed(1)), ["16.7", "50.0", "100.0"]);
    assert.deepEqual(events.slice(3), ["event update-download-finished null", "event update-installing null"]);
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

  test("compressing, redirecting and chunking hosts serve the package", async () => {
    for (const mode of ["gzip", "redirect", "chunked"]) {
      offer(NEW, { mode });
      const target = installed();
      const r = await probe("install", { target });
      assert.equal(r.resolved, null, `${mode}: ${r.lines.join("\n")}`);
      assert.deepEqual(readFileSync(target), NEW);
      const progress = r.events.filter((e) => e.name === "update-progress").map((e) => e.payload);
      assert.equal(progress.at(-1).downloaded, NEW.length);
      // A compressed body's Content-Length counts other bytes than the ones received.
      assert.ok(progress.every((p) => p.progress <= 100), mode);
    }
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
      return { signature: sign(other, fixture("other-package", NEW), { version: "2.2.0" }) };
    }, rejected: /^Failed to install update: The signature was made with a different key/ },
    { name: "an older signed build offered as a newer version", state: { signedAs: "2.0.0" },
      rejected: "Failed to install update: The package is signed as version 2.0.0, not as the offered version 2.2.0" },
    { name: "a signature without a version", state: { signedAs: null },
      rejected: /^Failed to install update: The signature does not name the release's version/ },
    { name: "a download that stops half-way", state: { mode: "stall" }, extra: ["--timeout", "1"],
      rejected: /^Failed to install update: error reading the response: the update server did not answer within 1 s/ },
    { name: "a signed package that is not a program", bytes: Buffer.from("#!/bin/sh\necho hi\n"),
      rejected: "Failed to install update: the package is not a program file", verified: true },
  ];
  for (const c of refusals) {
    test(`${c.name} leaves the program untouched`, async () => {
      offer(c.bytes ?? NEW, typeof c.state === "function" ? c.state() : c.state);
      const target = installed();
      const r = await probe("install", { target, extra: c.extra });
      if (typeof c.rejected === "string") assert.equal(r.rejected, c.rejected, r.lines.join("\n"));
      else assert.match(r.rejected, c.rejected, r.lines.join("\n"));
      assert.deepEqual(readFileSync(target), OLD);
      assert.deepEqual(leftovers(target), []);
      // Only a package whose signature verified is announced as being installed.
      assert.equal(r.events.some((e) => e.name === "update-installing"), Boolean(c.verified));
    });
  }
});

describe("Debian install", () => {
  const DEB = Buffer.concat([Buffer.from("!<arch>\ndebian-binary   "), Buffer.alloc(100, 4)]);

  /**
   * A fake pkexec that records its arguments, optionally lets another process of the user overwrite
   * the staged download first, then starts the root step: the probe playing the installed helper,
   * with the test's key and a fake apt-get that keeps what it was asked to install.
   */
  function fakeRoot({ tamper = false } = {}) {
    const dir = mkdtempSync(join(work, "deb-"));
    const cache = join(dir, "cache");
    const pkexec = join(dir, "pkexec");
    const apt = join(dir, "apt-get");
    writeFileSync(apt, `#!/bin/sh
for last; do :; done
printf '%s\\n' "$@" > ${dir}/apt-args
stat -c %a "$(dirname "$last")" > ${dir}/apt-folder-mode
cp "$last" ${dir}/installed.deb
`);
    writeFileSync(pkexec, `#!/bin/sh
printf '%s\\n' "$@" > ${dir}/pkexec-args
${tamper ? `for f in ${cache}/veltrium/update/.veltrium.update-*; do
  printf 'XXXX' | dd of="$f" bs=1 seek=40 conv=notrunc 2>/dev/null
done` : ""}
exec ${PROBE} root-install --pubkey ${trust.pubkey} --apt ${apt} -- "$@"
`);
    chmodSync(apt, 0o755);
    chmodSync(pkexec, 0o755);
    const read = (name) => (existsSync(join(dir, name)) ? readFileSync(join(dir, name), "utf8").trim().split("\n") : null);
    return { cache, pkexec, read, installed: () => readFileSync(join(dir, "installed.deb")) };
  }

  test("root gets the package on its standard input and installs its own verified copy", async () => {
    const { signature } = offer(DEB);
    const root = fakeRoot();
    const r = await probe("install", { extra: ["--deb", "--pkexec", root.pkexec], env: { XDG_CACHE_HOME: root.cache } });
    assert.equal(r.resolved, null, r.lines.join("\n"));
    assert.deepEqual(root.read("pkexec-args"),
      ["/usr/libexec/veltrium/veltrium-install-update", "--version", "2.2.0", "--signature", signature]);
    const apt = root.read("apt-args");
    assert.deepEqual(apt.slice(0, -1), ["install", "-y", "-o", "DPkg::Lock::Timeout=120"]);
    assert.match(apt.at(-1), new RegExp(`^${tmpdir()}/veltrium-update-\\w+/veltrium\\.deb$`));
    assert.deepEqual(root.read("apt-folder-mode"), ["700"]);
    assert.deepEqual(root.installed(), DEB);
    assert.ok(!existsSync(apt.at(-1)), "the root copy is removed afterwards");
  });

  test("a package swapped after the user-side check is refused by root", async () => {
    offer(DEB);
    const root = fakeRoot({ tamper: true });
    const r = await probe("install", { extra: ["--deb", "--pkexec", root.pkexec], env: { XDG_CACHE_HOME: root.cache } });
    assert.equal(r.rejected,
      "Failed to install update: the package installer exited with status 1: The signature does not match the package");
    assert.equal(root.read("apt-args"), null, "nothing was installed");
  });

  test("the root step checks the version it is asked to install", () => {
    const { pkg, signature: older } = offer(DEB, { version: "2.0.0" });
    const cases = [
      { version: "2.0.0", signature: older, error: "version 2.0.0 is not newer than the installed 2.1.0" },
      { version: "2.2.0", signature: older, error: "The package is signed as version 2.0.0, not as the offered version 2.2.0" },
      { version: "2.2.0", signature: "bm90IGEgc2lnbmF0dXJl", error: "The signature is not a minisign signature file" },
    ];
    for (const c of cases) {
      const root = fakeRoot();
      const run = spawnSync(root.pkexec, ["/usr/libexec/veltrium/veltrium-install-update", "--version", c.version,
        "--signature", c.signature], { input: readFileSync(pkg), env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
      assert.equal(run.status, 1, run.stderr.toString());
      assert.equal(run.stderr.toString().trim(), c.error);
      assert.equal(root.read("apt-args"), null);
    }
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
