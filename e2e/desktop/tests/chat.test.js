import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { input, lastAnswerText, pressSendWhenReady, signedInApp, status } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const pendingTiles = (driver) => driver.findElements(By.css("[data-kind='pending']"));
const pngBytes = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");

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
    writeFileSync(image, pngBytes);
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(input).sendKeys("riassumi gli appunti");
      await driver.findElement(By.css("[data-testid='document-picker']")).sendKeys(document);
      await driver.findElement(By.css("[data-testid='image-picker']")).sendKeys(image);
      await waitFor(async () => (await pendingTiles(driver)).length === 2, 20_000, "two pending attachments");
      await pressSendWhenReady(driver);
      await waitFor(
        () => driver.executeScript("return [...document.querySelectorAll(\"[data-testid='message-user']\")].some((m) => m.innerText.includes('riassumi gli appunti'))"),
        10_000,
        "sent message",
      );
      await waitFor(async () => (await status(driver)) === "ready" && (await lastAnswerText(driver)).trim() !== "", 20_000, "answer");
      assert.equal((await pendingTiles(driver)).length, 0, "sent attachments leave the composer");
    } finally {
      await app.stop();
    }
  });

  test("context picked for one message goes with it, and the stop button ends a streaming answer", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(By.css("[aria-label='Mention']")).click();
      await driver.wait(until.elementLocated(By.xpath("//*[@role='radio'][contains(., 'This message only')]")), 10_000).click();
      const contratti = await driver.wait(until.elementLocated(By.xpath("//*[@role='menuitemcheckbox'][contains(., 'Contratti')]")), 10_000);
      await contratti.click();
      await waitFor(async () => (await contratti.getAttribute("aria-checked")) === "true", 5_000, "ticked");
      await driver.findElement(By.xpath("//button[normalize-space()='Done']")).click();
      await driver.wait(until.elementLocated(By.css("[data-testid='context-dot']")), 5_000);

      await driver.findElement(input).sendKeys("cerca nei documenti la penale", Key.ENTER);
      await waitFor(async () => (await lastAnswerText(driver)).includes("Ricerca nei documenti - Contratti"), 20_000, "search in the picked collection");
      await waitFor(async () => (await status(driver)) === "ready", 20_000, "ready");
      assert.equal((await driver.findElements(By.css("[data-testid='context-dot']"))).length, 0, "message-only context leaves with the turn");

      await driver.findElement(input).sendKeys("rispondi lento", Key.ENTER);
      await waitFor(async () => (await lastAnswerText(driver)).includes("Questa risposta"), 20_000, "slow answer begins");
      await driver.findElement(By.css("[data-testid='stop-button']")).click();
      await waitFor(async () => (await status(driver)) === "ready", 10_000, "stopped");
      const kept = await lastAnswerText(driver);
      await new Promise((r) => setTimeout(r, 1200));
      assert.equal(await lastAnswerText(driver), kept, "nothing arrives after the stop");
      assert.ok(!kept.includes("alla volta"), kept);
    } finally {
      await app.stop();
    }
  });

  test("an unsent draft and a pending image of the new chat survive a restart", async () => {
    const image = join(home.dir, "cane.png");
    writeFileSync(image, pngBytes);
    let app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(input).sendKeys("bozza da non perdere");
      await driver.findElement(By.css("[data-testid='image-picker']")).sendKeys(image);
      await waitFor(async () => (await pendingTiles(driver)).length === 1, 20_000, "pending image");
      await waitFor(() => driver.executeScript("return localStorage.getItem('input')"), 5_000, "saved draft");
    } finally {
      await app.stop();
    }
    app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      assert.equal(await driver.findElement(input).getAttribute("value"), "bozza da non perdere");
      await waitFor(async () => (await pendingTiles(driver)).length === 1, 10_000, "pending image after the restart");
    } finally {
      await app.stop();
    }
  });
});
