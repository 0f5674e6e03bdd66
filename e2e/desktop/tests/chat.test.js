import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { makeHome, startApp, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const input = By.css("[data-testid='multimodal-input']");
const lastAnswerText = (driver) =>
  driver.executeScript(
    "const all = document.querySelectorAll(\"[data-testid='message-assistant']\"); return all.length ? all[all.length - 1].innerText : ''",
  );
const status = (driver) => driver.executeScript("return document.querySelector('[data-status]')?.dataset.status");

/** Starts the app signed in and pointed at the simulator. */
async function signedInApp(home, sim) {
  const app = await startApp(home);
  await app.driver.executeScript(
    "localStorage.setItem('boxAddress', arguments[0]); localStorage.setItem('jwt', JSON.stringify(arguments[1]))",
    sim.appliance,
    await sim.token(),
  );
  await app.driver.navigate().refresh();
  await app.driver.wait(until.elementLocated(input), 30_000);
  return app;
}

describe("chat in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("an answer streams in, and a failed one keeps what arrived", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(input).sendKeys("continua per favore", Key.ENTER);
      await waitFor(async () => (await lastAnswerText(driver)).includes("Prima parte, seconda parte nello stesso blocco."), 20_000, "streamed answer");
      await waitFor(async () => (await status(driver)) === "ready", 10_000, "ready");

      await driver.findElement(input).sendKeys("errore", Key.ENTER);
      await waitFor(async () => (await status(driver)) === "error", 20_000, "error status");
      assert.notEqual((await lastAnswerText(driver)).trim(), "", "the text that arrived before the error stays");
    } finally {
      await app.stop();
    }
  });

  test("documents and an image attached through the pickers are processed and sent", async () => {
    const document = join(home.dir, "appunti.txt");
    writeFileSync(document, "contenuto degli appunti\n");
    const image = join(home.dir, "gatto.png");
    writeFileSync(image, Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64"));
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(input).sendKeys("riassumi gli appunti");
      await driver.findElement(By.css("[data-testid='document-picker']")).sendKeys(document);
      await driver.findElement(By.css("[data-testid='image-picker']")).sendKeys(image);
      await waitFor(
        async () => (await driver.findElements(By.css("[data-kind='pending']"))).length === 2,
        20_000,
        "two pending attachments",
      );
      const ready = By.css("[data-testid='send-button'][aria-label='Send message']");
      await driver.wait(until.elementLocated(ready), 30_000);
      await driver.executeScript("arguments[0].click()", await driver.findElement(ready));
      await waitFor(
        () => driver.executeScript("return [...document.querySelectorAll(\"[data-testid='message-user']\")].some((m) => m.innerText.includes('riassumi gli appunti'))"),
        10_000,
        "sent message",
      );
      await waitFor(async () => (await status(driver)) === "ready" && (await lastAnswerText(driver)).trim() !== "", 20_000, "answer");
      assert.equal((await driver.findElements(By.css("[data-kind='pending']"))).length, 0, "sent attachments leave the composer");
    } finally {
      await app.stop();
    }
  });

  test("an unsent draft survives a restart", async () => {
    let app = await signedInApp(home, sim);
    try {
      await app.driver.findElement(input).sendKeys("bozza da non perdere");
      await waitFor(() => app.driver.executeScript("return localStorage.getItem('input')"), 5_000, "saved draft");
    } finally {
      await app.stop();
    }
    app = await signedInApp(home, sim);
    try {
      assert.equal(await app.driver.findElement(input).getAttribute("value"), "bozza da non perdere");
    } finally {
      await app.stop();
    }
  });
});
