import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { By } from "selenium-webdriver";
import { makeHome, runSecondInstance, startApp, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const present = (driver, xpath) => driver.findElements(By.xpath(xpath)).then((found) => found.length > 0);

describe("deep-link sign-in", () => {
  const home = makeHome();
  let sim;
  let app;
  before(async () => {
    sim = await startSimulator();
    app = await startApp(home);
  });
  after(async () => {
    await app?.stop();
    await sim?.stop();
  });

  const showSignIn = async () => {
    const { driver } = app;
    await driver.executeScript("localStorage.setItem('boxAddress', arguments[0])", sim.appliance);
    await driver.navigate().refresh();
    await waitFor(() => present(driver, "//h1[contains(., 'Benvenuto su Veltrium')] | //h2[contains(., 'Benvenuto su Veltrium')]"), 30_000, "sign-in screen");
  };

  test("the sign-in clip plays with the decoders WebKitGTK itself depends on", async () => {
    // The WebM clip needs only decoders WebKitGTK depends on; without an H.264 decoder (a fresh
    // system) it is the one that plays.
    await showSignIn();
    const { driver } = app;
    const clipState = () =>
      driver.executeScript(`const v = document.querySelector("video");
        return v && { time: v.currentTime, error: v.error && v.error.code, muted: v.muted, loop: v.loop };`);
    const first = await waitFor(async () => {
      const state = await clipState();
      assert.equal(state?.error ?? null, null, "the clip failed to play");
      return state?.time > 0 ? state : false;
    }, 30_000, "clip playing");
    assert.equal(first.muted, true);
    assert.equal(first.loop, true);
    await waitFor(async () => (await clipState()).time !== first.time, 30_000, "clip time advancing");
  });

  test("a second start with a token link signs the running window in", async () => {
    const { driver } = app;
    await showSignIn();

    const token = await sim.token();
    const second = await runSecondInstance(home, [`veltrium://auth?token=${token}`]);
    assert.equal(second.code, 0, second.stderr);
    await app.waitForLine("Received deep link: veltrium://auth?token=[redacted]");
    assert.ok(!second.stdout.includes(token) && !second.stderr.includes(token) && !app.output.stdout.includes(token));
    await waitFor(() => present(driver, "//nav[@aria-label='Sidebar']"), 30_000, "signed-in shell");
    assert.equal(await driver.executeScript("return JSON.parse(localStorage.getItem('jwt'))"), token);
  });
});
