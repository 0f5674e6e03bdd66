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

/** A copy of the program in a folder of its own under `dir`, for an update to replace. */
function installedCopy(dir, name) {
  mkdirSync(join(dir, name));
  const program = join(dir, name, "veltrium");
  copyFileSync(binary, program);
  chmodSync(program, 0o755);
  return program;
}

/** An update server offering 2.2.0, and a home whose app trusts it. */
async function updateSetting(dir, notes) {
  const trust = makeTrust(mkdtempSync(join(dir, "trust-")));
  const pkg = join(dir, "veltrium-2.2.0");
  const newBytes = newerProgram(pkg);
  const server = await startUpdateServer(trust, { package: pkg, version: "2.2.0", signature: sign(trust, pkg, { version: "2.2.0" }), notes });
  const home = makeHome();
  Object.assign(home.env, { VELTRIUM_UPDATE_ENDPOINT: server.endpoint, VELTRIUM_UPDATE_PUBKEY: trust.pubkey, VELTRIUM_UPDATE_CA: trust.cert });
  return { server, home, newBytes };
}

/** Points the app at the simulator and opens the update card from the floating button. */
async function openUpdateCard(driver, sim) {
  await driver.executeScript("localStorage.setItem('boxAddress', arguments[0])", sim.appliance);
  await driver.navigate().refresh();
  await waitFor(() => present(driver, button("Update Available")), 30_000, "floating update button");
  await driver.findElement(By.xpath(button("Update Available"))).click();
  await waitFor(() => present(driver, "//*[normalize-space()='Version 2.2.0 is available for download.']"), 5_000, "card");
}

async function downloadUpdate(driver) {
  await driver.findElement(By.xpath(button("Download Update"))).click();
  await waitFor(() => present(driver, button("Restart Now")), 60_000, "ready state");
}

describe("self-update in the real app", () => {
  const dir = mkdtempSync(join(tmpdir(), "veltrium-update-e2e-"));
  let program;
  let sim;
  let server;
  let app;
  let newBytes;
  before(async () => {
    let home;
    ({ server, home, newBytes } = await updateSetting(dir, "Faster start"));
    program = installedCopy(dir, "install");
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
    await openUpdateCard(driver, sim);
    assert.ok(await present(driver, "//*[normalize-space()='Faster start']"));

    await downloadUpdate(driver);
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

describe("self-update in the real app against release hosts that misbehave", () => {
  const dir = mkdtempSync(join(tmpdir(), "veltrium-update-hosts-"));
  let setting;
  let sim;
  before(async () => {
    setting = await updateSetting(dir, "Bug fixes");
    sim = await startSimulator();
  });
  after(async () => {
    await sim?.stop();
    await setting?.server.close();
  });

  test("a host that compresses, redirects or sends chunks serves the update", async () => {
    for (const mode of ["gzip", "redirect", "chunked"]) {
      setting.server.set({ mode });
      const program = installedCopy(dir, mode);
      const app = await startApp(setting.home, [], { program });
      try {
        await openUpdateCard(app.driver, sim);
        await downloadUpdate(app.driver);
        await app.waitForLine("install_update: Update installed successfully");
        assert.ok(readFileSync(program).equals(setting.newBytes), `${mode}: the program file is the new version`);
      } finally {
        await app.stop();
      }
    }
  });

  test("a host that never answers holds no other command, and the check then says why", async () => {
    setting.server.set({ mode: "silent" });
    const app = await startApp(setting.home, [], { program: installedCopy(dir, "silent") });
    try {
      const { driver } = app;
      // One script: the automation answers its commands one at a time.
      const meanwhile = await driver.executeAsyncScript(`const done = arguments[0];
        const ipc = window.__VELTRIUM_IPC__;
        const settle = (call) => call.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));
        let checked = false;
        window.__check = settle(ipc.invoke("check_for_updates", {})).finally(() => (checked = true));
        Promise.all([settle(ipc.invoke("app.version", {})), settle(ipc.invoke("greet", { name: "Ada" }))])
          .then(([version, greet]) => done({ version, greet, checkWaiting: !checked }));`);
      assert.deepEqual(meanwhile.version, { ok: true, value: "2.1.0" });
      assert.equal(meanwhile.greet.ok, true);
      assert.equal(meanwhile.checkWaiting, true, "other commands answer while the check waits");
      await driver.manage().setTimeouts({ script: 90_000 });
      const check = await driver.executeAsyncScript("window.__check.then(arguments[0])");
      assert.equal(check.ok, false, JSON.stringify(check));
      assert.match(check.error, /^Failed to check for updates: the update server did not answer within 30 s /);
    } finally {
      await app.stop();
    }
  });
});
