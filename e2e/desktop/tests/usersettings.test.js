import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By, until } from "selenium-webdriver";
import { signedInApp } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";
import { makeTrust, sign, startUpdateServer } from "../../../scripts/update-server/server.mjs";
import { SETUP_SERVICE, TEST_CHARACTERISTIC, startMockBluez } from "../bluez.js";

const BOX = "AA:BB:CC:00:00:01";

const bodyText = (driver) => driver.executeScript("return document.body.innerText");
const seen = (driver, text, what, ms = 15_000) => waitFor(async () => (await bodyText(driver)).includes(text), ms, what);
const toastText = (driver) => driver.executeScript("return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText).join('\\n')");

/** Clicks the first button whose text is exactly `text`, once it is there. */
async function clickButton(driver, text, scope = "document") {
  const button = await waitFor(
    () => driver.executeScript(`return [...${scope}.querySelectorAll("button")].find((b) => b.innerText.trim() === arguments[0]) ?? null`, text),
    15_000,
    `button "${text}"`,
  );
  await button.click();
}
/** Whether the page (not a toast) shows the green up-to-date box. */
const upToDateBox = (driver) =>
  driver.executeScript(
    "return [...document.querySelectorAll(\"[role='status']\")].some((e) => !e.closest('[data-sonner-toast]') && e.innerText.includes(\"You're running the latest version of Veltrium.\"))",
  );
const section = (driver, name) => clickButton(driver, name, "document.querySelector(\"nav[aria-label='Settings sections']\")");

describe("user settings in the real app", () => {
  const home = makeHome();
  const dir = mkdtempSync(join(tmpdir(), "veltrium-settings-e2e-"));
  let sim;
  let server;
  let bluez;
  let app;
  before(async () => {
    bluez = await startMockBluez([]);
    Object.assign(home.env, bluez.env);
    const trust = makeTrust(mkdtempSync(join(dir, "trust-")));
    const pkg = join(dir, "veltrium-2.2.0");
    writeFileSync(pkg, "not installed by this test");
    server = await startUpdateServer(trust, { package: pkg, version: "2.2.0", signature: sign(trust, pkg, { version: "2.2.0" }), mode: "204" });
    Object.assign(home.env, {
      VELTRIUM_UPDATE_ENDPOINT: server.endpoint,
      VELTRIUM_UPDATE_PUBKEY: trust.pubkey,
      VELTRIUM_UPDATE_CA: trust.cert,
    });
    sim = await startSimulator();
    app = await signedInApp(home, sim);
  });
  after(async () => {
    await app?.stop();
    await sim?.stop();
    await server?.close();
    await bluez?.stop();
  });

  test("edits the profile, offers the language AUTO alone, checks for updates, and finds, connects and verifies an appliance over Bluetooth", async () => {
    const { driver } = app;
    const token = await driver.executeScript("return JSON.parse(localStorage.getItem('jwt'))");
    const accountUser = async () =>
      (await (await fetch(`${sim.account}/api/trpc/auth.user.getUser`, { headers: { "jwt-token": token } })).json()).result.data.json;

    await driver.executeScript("history.pushState(null, '', '/userpage'); dispatchEvent(new PopStateEvent('popstate'))");
    const name = await driver.wait(until.elementLocated(By.css("input#user-name")), 30_000);
    await waitFor(async () => (await name.getAttribute("value")) === "Ada Demo", 15_000, "the user's name");
    await name.clear();
    await name.sendKeys("Ada Desktop");
    await clickButton(driver, "Save");
    await seen(driver, "Saved!", "saved");
    assert.equal((await accountUser()).name, "Ada Desktop");

    // Most texts exist in one language only: the row offers AUTO alone.
    await section(driver, "Appearance");
    const languages = () => driver.executeScript("return [...document.querySelectorAll(\"[aria-labelledby='language-label'] button\")].map((b) => b.innerText.trim()).join()");
    await waitFor(async () => (await languages()) === "AUTO", 15_000, "the language row offering AUTO alone");

    await section(driver, "System");
    await waitFor(async () => (await driver.findElement(By.css("[data-testid='current-version']")).getText()) === "2.1.0", 15_000, "running version");
    await clickButton(driver, "Check for Updates");
    await waitFor(() => upToDateBox(driver), 15_000, "up-to-date box");
    await waitFor(async () => (await toastText(driver)).includes("No Updates Available"), 15_000, "up-to-date toast");

    server.set({ mode: "ok" });
    await clickButton(driver, "Check for Updates");
    await waitFor(async () => (await toastText(driver)).includes("Version 2.2.0 is ready to install"), 15_000, "update toast");
    assert.equal(await upToDateBox(driver), false);

    const toastSeen = (text, what) => waitFor(async () => (await toastText(driver)).includes(text), 15_000, what);
    const scanButton = () =>
      waitFor(
        () => driver.executeScript("return [...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Scan for Devices' && !b.disabled) ?? null"),
        15_000,
        "scan button free",
      );
    await clickButton(driver, "Scan for Devices");
    await waitFor(async () => {
      const toasts = await toastText(driver);
      return toasts.includes("Failed to scan for devices") && toasts.includes("No Bluetooth adapter found");
    }, 15_000, "no-adapter toast");
    await scanButton();

    await bluez.command({ op: "adapter" });
    await bluez.command({ op: "device", address: BOX, name: "box-setup", uuids: [SETUP_SERVICE], characteristics: [TEST_CHARACTERISTIC] });
    await (await scanButton()).click();
    await toastSeen("Found 1 WiFi setup device(s)", "device found");
    // Nothing connects until the user picks the device from the list.
    await clickButton(driver, "Connect");
    await toastSeen("Connected to WiFi setup device", "connected");
    await toastSeen("Device connection verified", "connection verified");
    const written = await bluez.waitForEvent((e) => e.event === "write");
    assert.deepEqual(written.value, [...new TextEncoder().encode(JSON.stringify({ offset: "0" }))]);

    await bluez.command({ op: "disconnect", address: BOX });
    await toastSeen("Device disconnected", "disconnect reported");
    await scanButton();
  });
});
