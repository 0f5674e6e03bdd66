import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { input, lastAnswerText, signedInApp, status } from "../chat.js";
import { makeHome, startApp, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const text = (driver, css) => driver.executeScript("return document.querySelector(arguments[0])?.innerText ?? ''", css);
const connection = (driver) => text(driver, "[data-testid='server-connection']");
const offlineNotice = (driver) => text(driver, "[data-testid='appliance-offline']");
const inputValue = (driver) => driver.findElement(input).getAttribute("value");

describe("the appliance goes away and comes back", () => {
  const home = makeHome();
  // The appliance is on the user's network, the account service elsewhere: only the first goes away.
  let accounts;
  let sim;
  before(async () => {
    accounts = await startSimulator();
    sim = await startSimulator({ keepData: true, account: false });
  });
  after(async () => {
    await sim?.stop();
    await accounts?.stop();
  });

  test("a turn sent while it is down says so and comes back through Riprova; the socket and the status card recover by themselves", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await waitFor(async () => (await connection(driver)) === "Connected", 20_000, "connected");

      await sim.stop();
      await waitFor(async () => (await offlineNotice(driver)).includes("Appliance non raggiungibile"), 10_000, "offline notice");
      assert.equal(await connection(driver), "Disconnected");

      await driver.findElement(input).sendKeys("messaggio durante il guasto", Key.ENTER);
      await waitFor(async () => (await text(driver, "[data-testid='failed-turn']")).includes("Impossibile raggiungere l'appliance"), 20_000, "failed turn row");
      assert.equal(await status(driver), "error");
      assert.equal(await inputValue(driver), "messaggio durante il guasto", "the unsent text is back in the composer");

      // Longer than Socket.IO's own quick attempts (about 17 s): only the slow schedule brings it back.
      await new Promise((r) => setTimeout(r, 20_000));
      await sim.start();
      await waitFor(async () => (await connection(driver)) === "Connected", 60_000, "connected again without any action");
      await waitFor(async () => (await offlineNotice(driver)) === "", 5_000, "notice gone");

      await driver.findElement(By.xpath("//button[normalize-space()='Riprova']")).click();
      await waitFor(async () => (await status(driver)) === "ready" && (await lastAnswerText(driver)).trim() !== "", 30_000, "answer after Riprova");
      const userMessages = await driver.executeScript(
        "return [...document.querySelectorAll(\"[data-testid='message-user']\")].map((m) => m.innerText.trim())",
      );
      assert.deepEqual(userMessages, ["messaggio durante il guasto"], "the turn is sent once, not twice");
      assert.equal(await text(driver, "[data-testid='failed-turn']"), "");
      assert.equal(await inputValue(driver), "", "the copy given back to the composer left with the retry");
    } finally {
      await app.stop();
    }
  });

  test("a restart of the app while it is down keeps the unsent text", async () => {
    let app = await signedInApp(home, sim);
    try {
      await sim.stop();
      await app.driver.findElement(input).sendKeys("da non perdere", Key.ENTER);
      await waitFor(async () => (await text(app.driver, "[data-testid='failed-turn']")) !== "", 20_000, "failed turn row");
    } finally {
      await app.stop();
    }
    app = await startApp(home);
    try {
      const { driver } = app;
      assert.equal(await driver.executeScript("return JSON.parse(localStorage.getItem('input'))"), "da non perdere");
      await sim.start();
      // The connection screen gives up its own retries after a few seconds: then the user connects.
      const screen = await waitFor(async () => {
        if ((await driver.findElements(input)).length > 0) return "chat";
        return (await driver.findElements(By.css("input[placeholder^='es: ']"))).length > 0 && "form";
      }, 60_000, "chat or connection form");
      if (screen === "form") {
        await driver.findElement(By.css("input[placeholder^='es: ']")).sendKeys(sim.appliance, Key.ENTER);
        await driver.wait(until.elementLocated(input), 30_000);
      }
      await waitFor(async () => (await inputValue(driver)) === "da non perdere", 10_000, "text back in the composer");
      await driver.executeScript("localStorage.removeItem('input')");
    } finally {
      await app.stop();
    }
  });

  test("a document being processed when the appliance went away is done after it comes back, with no user action", async () => {
    const document = join(home.dir, "relazione.txt");
    writeFileSync(document, "relazione trimestrale\n");
    await sim.control("/config", { pipeline: { stepMs: 3000 } });
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      const tileState = () =>
        driver.executeScript("return document.querySelector(\"[data-kind='pending'] [data-testid='attachment-tile']\")?.dataset.state");
      await driver.findElement(input).sendKeys("riassumi la relazione");
      await driver.findElement(By.css("[data-testid='document-picker']")).sendKeys(document);
      await waitFor(async () => (await tileState()) === "processing", 20_000, "document processing");

      await sim.stop();
      await waitFor(async () => (await offlineNotice(driver)) !== "", 10_000, "offline notice");
      await sim.start();

      await waitFor(async () => (await tileState()) === "completed", 60_000, "document done");
      await waitFor(
        () => driver.executeScript("const b = document.querySelector(\"[data-testid='send-button']\"); return b && !b.disabled && b.getAttribute('aria-label') === 'Send message'"),
        10_000,
        "send button ready",
      );
      assert.equal(await connection(driver), "Connected");
    } finally {
      await app.stop();
    }
  });
});
