import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { binary, makeHome, startApp, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";
import { makeTrust, sign, startUpdateServer } from "../../../scripts/update-server/server.mjs";

const present = (driver, xpath) => driver.findElements(By.xpath(xpath)).then((found) => found.length > 0);
const button = (text) => `//button[normalize-space()='${text}']`;

/** The same program reporting another version: every "2.1.0" text in it becomes "2.2.0". */
function newerProgram(path) {
  const bytes = readFileSync(binary);
  const from = Buffer.from("2.1.0\0");
  const to = Buffer.from("2.2.0\0");
  for (let at = bytes.indexOf(from); at !== -1; at = bytes.indexOf(from, at + 1)) to.copy(bytes, at);
  writeFileSync(path, bytes);
  return bytes;
}

/** The process started from `program` (its executable link names it), if any. */
function processOf(program) {
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`).startsWith(program)) return Number(pid);
    } catch {
      // gone, or not ours to read
    }
  }
  return undefined;
}

describe("self-update in the real app", () => {
  const home = makeHome();
  const dir = mkdtempSync(join(tmpdir(), "veltrium-update-e2e-"));
  const program = join(dir, "install", "veltrium");
  let sim;
  let server;
  let app;
  let newBytes;
  before(async () => {
    const trust = makeTrust(mkdtempSync(join(dir, "trust-")));
    const pkg = join(dir, "veltrium-2.2.0");
    newBytes = newerProgram(pkg);
    server = await startUpdateServer(trust, { package: pkg, version: "2.2.0", signature: sign(trust, pkg, { version: "2.2.0" }),
      notes: "Faster start" });
    mkdirSync(join(dir, "install"));
    copyFileSync(binary, program);
    chmodSync(program, 0o755);
    Object.assign(home.env, {
      VELTRIUM_UPDATE_ENDPOINT: server.endpoint,
      VELTRIUM_UPDATE_PUBKEY: trust.pubkey,
      VELTRIUM_UPDATE_CA: trust.cert,
    });
    sim = await startSimulator();
    app = await startApp(home, [], { program });
  });
  after(async () => {
    const restarted = processOf(program);
    if (restarted) process.kill(restarted, "SIGKILL");
    await app?.stop();
    await sim?.stop();
    await server?.close();
  });

  test("the prompt downloads, installs and restarts into the new version", async () => {
    const { driver } = app;
    await driver.executeScript("localStorage.setItem('boxAddress', arguments[0])", sim.appliance);
    await driver.navigate().refresh();
    await waitFor(() => present(driver, button("Update Available")), 30_000, "floating update button");
    await driver.findElement(By.xpath(button("Update Available"))).click();
    await waitFor(() => present(driver, "//*[normalize-space()='Version 2.2.0 is available for download.']"), 5_000, "card");
    assert.ok(await present(driver, "//*[normalize-space()='Faster start']"));

    await driver.findElement(By.xpath(button("Download Update"))).click();
    await waitFor(() => present(driver, button("Restart Now")), 60_000, "ready state");
    assert.ok(await present(driver, "//*[normalize-space()='Update Ready']"));
    await app.waitForLine("install_update: Update installed successfully");
    assert.match(app.output.stdout, new RegExp(`downloaded ${newBytes.length} of Some\\(${newBytes.length}\\) \\(100%\\)`));
    assert.ok(readFileSync(program).equals(newBytes), "the program file is the new version");
    assert.deepEqual(readdirSync(join(dir, "install")), ["veltrium"]);

    const pid = processOf(program);
    assert.ok(pid, "the running app is found");
    assert.match(readlinkSync(`/proc/${pid}/exe`), /\(deleted\)$/, "still the old program until the restart");
    // The click's answer may never come: the page's process is replaced.
    await driver.findElement(By.xpath(button("Restart Now"))).click().catch(() => {});
    await waitFor(() => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === program;
      } catch {
        return false;
      }
    }, 30_000, "restart into the new program");
    assert.equal(statSync(`/proc/${pid}/exe`).ino, statSync(program).ino);
  });
});
