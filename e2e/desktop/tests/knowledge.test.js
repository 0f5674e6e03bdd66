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

  // WebKitWebDriver hands a folder's files to the input one by one (a folder path comes through as
  // an empty file), so their folder structure is checked by the browser tests.
  test("the files of a folder chosen through the folder input are uploaded and processed through both phases", async () => {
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
      const paths = ["gennaio.txt", "allegati/febbraio.txt"].map((path) => join(folder, path));
      await driver.findElement(By.css("[data-testid='upload-folder-input']")).sendKeys(paths.join("\n"));

      await waitFor(async () => {
        const states = await cardStates(driver);
        return states["gennaio.txt"] === "completed" && states["febbraio.txt"] === "completed";
      }, 60_000, "both files processed");
      await waitFor(
        () => driver.executeScript("return document.querySelectorAll(\"[data-phase='Processing Knowledge Graph'][data-state='completed']\").length === 2"),
        60_000,
        "graph phase done for both",
      );
      assert.equal(await driver.executeScript("return document.querySelectorAll(\"[data-testid='upload-error']\").length"), 0);
    } catch (error) {
      console.log(JSON.stringify(await cardStates(app.driver)), await app.driver.executeScript("return document.querySelector('[data-screen]')?.innerText"));
      throw error;
    } finally {
      await app.stop();
    }
  });
});
