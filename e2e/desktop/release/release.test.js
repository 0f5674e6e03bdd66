// The app built as a release is (scripts/test-release): its default box address names an appliance
// that is not the developer's machine, the account service is on that same host, and there are no
// development ports. The simulator plays both on that one address, sockets included, so a request
// or socket that goes anywhere else finds nothing.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { buildSettings } from "../../../scripts/build-defaults.mjs";
import { startSimulator } from "../../../sim/launch.js";
import { input, lastAnswerText, status } from "../chat.js";
import { clickWhenReady, makeHome, runSecondInstance, startApp, waitFor } from "../harness.js";

const settings = buildSettings();
const box = new URL(`http://${settings.BOX_HOST}`);
const account = new URL(settings.ACCOUNT_URL);
if (/^(localhost|127\.0\.0\.1)$/.test(box.hostname) || account.hostname !== box.hostname) {
  throw new Error(`run through scripts/test-release: BOX_HOST ${settings.BOX_HOST} and ACCOUNT_URL ${settings.ACCOUNT_URL} must name one release-like host`);
}

const CONTRATTI = "65d000000000000000000002";
const TEMPLATE = "65e000000000000000000001";

const present = (driver, locator) => driver.findElements(locator).then((found) => found.length > 0);
const control = (sim, path, body) => fetch(`${sim.control}${path}`, { method: "POST", body: JSON.stringify(body) });
const goTo = (driver, path) => driver.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path);

describe("a release build against an appliance on its own address", () => {
  const home = makeHome();
  let sim;
  let app;
  before(async () => {
    sim = await startSimulator({ host: box.hostname, appliancePort: box.port, accountPort: account.port });
    assert.equal(sim.appliance, box.origin);
    app = await startApp(home);
  });
  after(async () => {
    await app?.stop();
    await sim?.stop();
  });

  test("signs in through the browser at the built-in account service, on the built-in box address", async () => {
    const { driver } = app;
    await clickWhenReady(driver, By.xpath("//button[normalize-space()='Accedi gratis']"), 30_000, "the sign-in button");
    assert.equal(await driver.executeScript("return localStorage.getItem('boxAddress')"), null, "the built-in default address is in use");
    const opened = await waitFor(() => home.openedUrls()[0], 10_000, "the sign-in page handed to the browser");
    assert.equal(new URL(opened).origin, account.origin);

    // The browser's part: the sign-in page's form answers with the deep link that carries the token.
    assert.equal((await fetch(opened)).status, 200);
    const signedIn = await fetch(new URL("/sign-in/demo", opened), { method: "POST", redirect: "manual", body: new URLSearchParams() });
    const link = signedIn.headers.get("location");
    assert.match(link ?? "", /^veltrium:\/\/auth\?token=/);
    const second = await runSecondInstance(home, [link]);
    assert.equal(second.code, 0, second.stderr);
    await driver.wait(until.elementLocated(By.xpath("//nav[@aria-label='Sidebar']")), 30_000);
  });

  test("the server status card is connected to the appliance's own sockets", async () => {
    const { driver } = app;
    const card = async () => ({
      label: await driver.findElement(By.css("[data-testid='server-connection']")).getText().catch(() => ""),
      users: Number(await driver.findElement(By.css("[data-testid='users-online']")).getText().catch(() => "0")),
    });
    await waitFor(async () => (await card()).label === "Connected", 20_000, "the status card connected");
    await waitFor(async () => (await card()).users >= 1, 10_000, "the user counted online");
  });

  test("a chat message gets its answer streamed", async () => {
    const { driver } = app;
    await goTo(driver, "/");
    await driver.wait(until.elementLocated(input), 30_000).sendKeys("continua per favore", Key.ENTER);
    await waitFor(async () => (await lastAnswerText(driver)).includes("Prima parte, seconda parte nello stesso blocco."), 20_000, "streamed answer");
    await waitFor(async () => (await status(driver)) === "ready", 10_000, "ready");
  });

  test("a file uploaded on the knowledge base page is followed through both phases over the socket", async () => {
    const { driver } = app;
    const file = join(home.dir, "verbale.txt");
    writeFileSync(file, "verbale della riunione\n");
    await control(sim, "/config", { pipeline: { manual: true } });
    try {
      await goTo(driver, `/dc/vector/${CONTRATTI}`);
      await driver.wait(until.elementLocated(By.css("[data-screen='PageVector']")), 30_000);
      await driver.findElement(By.css("[data-testid='upload-files-input']")).sendKeys(file);
      const card = By.css("[data-testid='item-card'][data-name='verbale.txt']");
      await driver.wait(until.elementLocated(card), 30_000);
      const stepUntil = (found, what) =>
        waitFor(async () => {
          if (await present(driver, found)) return true;
          await control(sim, "/pipeline/step", { count: 1 });
          return false;
        }, 60_000, what);
      // With the listing refused, the first phase's end can reach the card only as a "task_update".
      await control(sim, "/config", { fail: { "vector.getFolderAndFile": {} } });
      await stepUntil(By.css("[data-testid='item-card'][data-name='verbale.txt'][data-state='completed']"), "the search phase completed, told by the socket");
      await control(sim, "/config", { fail: { "vector.getFolderAndFile": null } });
      await stepUntil(
        By.css("[data-testid='item-card'][data-name='verbale.txt'] [data-phase='Processing Knowledge Graph'][data-state='completed']"),
        "the graph phase completed",
      );
      assert.equal(await present(driver, By.css("[data-testid='upload-error']")), false);
    } catch (error) {
      console.log(await driver.executeScript("return document.querySelector('[data-screen]')?.innerText ?? document.body.innerText"));
      throw error;
    } finally {
      await control(sim, "/config", { pipeline: { manual: false }, fail: { "vector.getFolderAndFile": null } });
    }
  });

  test("a document is generated from a template, followed over the generation's socket", async () => {
    const { driver } = app;
    await control(sim, "/config", { pipeline: { manual: true } });
    try {
      await goTo(driver, `/dc/documentemplate/${TEMPLATE}/create`);
      await clickWhenReady(driver, By.xpath("//a[.//span[text()='Blank']]"), 30_000, "the Blank tile");
      await driver.wait(until.elementLocated(By.css("button[aria-label='Genera documento']")), 30_000).click();
      const progress = () => driver.findElement(By.css("[role='status'][aria-label='Document Generation']")).getText().catch(() => "");
      await waitFor(async () => (await progress()).includes("Connected to server"), 20_000, "the generation's socket");
      await control(sim, "/pipeline/step", { count: 2 });
      await waitFor(async () => /Section 1 of \d/.test(await progress()), 20_000, "the first section");
      await waitFor(async () => {
        if (/\/inter\/editor\/[^/]+$/.test(await driver.getCurrentUrl())) return true;
        await control(sim, "/pipeline/step", { count: 1 });
        return false;
      }, 30_000, "the editor with the written document");
      await driver.wait(until.elementLocated(By.css(".document-page")), 30_000);
    } finally {
      await control(sim, "/config", { pipeline: { manual: false } });
    }
  });
});
