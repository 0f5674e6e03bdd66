import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { By, until } from "selenium-webdriver";
import { signedInApp } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const CONTRATTI = "65d000000000000000000002";

const cardStates = (driver) =>
  driver.executeScript(
    "return Object.fromEntries([...document.querySelectorAll(\"[data-testid='item-card']\")].map((c) => [c.dataset.name, c.dataset.state]))",
  );

describe("knowledge base in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("a folder uploaded through the folder input is listed with its structure and processed", async () => {
    const folder = join(home.dir, "Verbali 2024");
    for (const [path, text] of [["gennaio.txt", "uno"], ["allegati/febbraio.txt", "due"]]) {
      mkdirSync(dirname(join(folder, path)), { recursive: true });
      writeFileSync(join(folder, path), text);
    }
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      const origin = await driver.executeScript("return location.origin");
      await driver.get(`${origin}/dc/vector/${CONTRATTI}`);
      await driver.wait(until.elementLocated(By.css("[data-screen='PageVector']")), 30_000);
      await driver.findElement(By.css("[data-testid='upload-folder-input']")).sendKeys(folder);

      await waitFor(async () => (await cardStates(driver))["Verbali 2024"] !== undefined, 30_000, "the folder card");
      await driver.findElement(By.css("[data-testid='item-card'][data-name='Verbali 2024'] button")).click();
      await waitFor(async () => (await cardStates(driver))["gennaio.txt"] === "completed", 60_000, "gennaio.txt processed");
      await driver.findElement(By.css("[data-testid='item-card'][data-name='allegati'] button")).click();
      await waitFor(async () => (await cardStates(driver))["febbraio.txt"] === "completed", 60_000, "febbraio.txt processed");
      await waitFor(
        () => driver.executeScript("return document.querySelectorAll(\"[data-phase='Processing Knowledge Graph'][data-state='completed']\").length === 1"),
        60_000,
        "graph phase done",
      );
      const crumbs = await driver.findElement(By.css("nav[aria-label='Breadcrumb']")).getText();
      assert.match(crumbs, /Contratti[\s\S]*Verbali 2024[\s\S]*allegati/);
    } finally {
      await app.stop();
    }
  });
});
