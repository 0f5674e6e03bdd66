import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, until } from "selenium-webdriver";
import { signedInApp } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const CONTRATTI = "65d000000000000000000002";
const CHAT = "65b0000000000000000000bb";

const button = (name) => By.xpath(`//button[normalize-space(.)=${JSON.stringify(name)}]`);
const text = (driver, css) => driver.executeScript("return document.querySelector(arguments[0])?.innerText.trim() ?? ''", css);

/** Clicks the element once it is there; a re-drawn element is looked up again. */
async function click(driver, locator) {
  await waitFor(async () => {
    try {
      await (await driver.findElement(locator)).click();
      return true;
    } catch {
      return false;
    }
  }, 60_000, `a click on ${locator}`);
}

async function type(driver, locator, value) {
  const field = await driver.wait(until.elementLocated(locator), 30_000);
  await driver.executeScript("arguments[0].focus(); arguments[0].select()", field);
  await field.sendKeys(value);
}

describe("analysis and settings in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("a collection is analysed, renamed with a synced folder and shared; a custom chat is configured and deleted", async () => {
    const app = await signedInApp(home, sim);
    const { driver } = app;
    try {
      const origin = await driver.executeScript("return location.origin");
      const file = join(home.dir, "accordo.txt");
      writeFileSync(file, "Accordo tra le parti.");

      // Analysis: the file is processed, then the collection is analysed on the simulator's clock.
      await driver.get(`${origin}/dc/vector/${CONTRATTI}`);
      await driver.wait(until.elementLocated(By.css("[data-testid='empty-upload-files-input']")), 30_000).sendKeys(file);
      // The card may show for a moment between the file's two phases: wait for the file to be done.
      await waitFor(
        () => driver.executeScript("return document.querySelector(\"[data-phase='Processing Knowledge Graph'][data-state='completed']\") !== null"),
        60_000,
        "the file processed",
      );
      await click(driver, By.xpath("//*[@data-testid='graph-card']//button[normalize-space(.)='Analyze']"));
      await click(driver, button("View Details"));
      await waitFor(async () => (await text(driver, "[data-testid='graph-summary']")) === "La raccolta Contratti contiene 1 documenti.", 30_000, "the summary");

      // Settings: name and synced folder kept across a reload, a team member added.
      await driver.get(`${origin}/dc/vector/${CONTRATTI}/settings`);
      await type(driver, By.id("vector-name"), "Contratti firmati");
      await type(driver, By.id("vector-folder"), "/srv/contratti");
      await click(driver, By.css("[aria-label='Check folder']"));
      await waitFor(async () => (await text(driver, "[data-testid='folder-message']")) === "Folder found of 2GB with 37 files", 30_000, "the folder check");
      await driver.findElement(button("Sync folder")).click();
      await driver.findElement(button("Save")).click();
      await driver.wait(until.elementLocated(By.xpath("//*[@data-sonner-toast and contains(., 'Settings saved successfully')]")), 30_000);
      await type(driver, By.css("input[aria-label='Add a team member']"), "Dario");
      await driver.wait(until.elementLocated(By.xpath("//*[@role='option' and contains(., 'Dario Verdi')]")), 30_000).click();
      await driver.wait(until.elementLocated(By.css("select[aria-label='Access for Dario Verdi']")), 30_000);
      await driver.navigate().refresh();
      await waitFor(async () => (await driver.executeScript("return document.getElementById('vector-name')?.value")) === "Contratti firmati", 30_000, "the saved name");
      assert.equal(await driver.executeScript("return document.getElementById('vector-folder').value"), "/srv/contratti");

      // Chat settings: a chat without a record gets one, with the renamed knowledge base; then it is deleted.
      await driver.get(`${origin}/inter/chat/${CHAT}/settings`);
      await type(driver, By.id("chat-name"), "Progetto Beta");
      await driver.wait(until.elementLocated(By.xpath("//button[@aria-pressed and contains(., 'Contratti firmati')]")), 30_000).click();
      await type(driver, By.id("chat-personality"), "Rispondi in modo conciso.");
      await driver.findElement(button("Save")).click();
      await driver.wait(until.elementLocated(button("Saved!")), 30_000);
      await driver.navigate().refresh();
      await waitFor(async () => (await driver.executeScript("return document.getElementById('chat-name')?.value")) === "Progetto Beta", 30_000, "the saved chat name");
      assert.equal(await driver.executeScript("return document.getElementById('chat-personality').value"), "Rispondi in modo conciso.");
      await driver.findElement(button("DELETE")).click();
      await driver.wait(until.elementLocated(By.xpath("//*[@role='dialog']//button[normalize-space(.)='Delete']")), 30_000).click();
      await waitFor(async () => (await driver.executeScript("return location.pathname")) === "/inter", 30_000, "the interactions list");
    } catch (error) {
      const log = await sim.control("/log");
      console.log(log.filter((e) => e.procedures?.some((p) => p.includes("GraphRAG") || p.includes("Stats"))).map((e) => `${e.procedures.join(",")}:${e.status}`).join(" "));
      console.log(await driver.executeScript("return location.pathname + ' ' + [...document.querySelectorAll('input, textarea')].map((f) => f.id + '=' + f.value).join(' ') + ' ' + document.querySelector('[data-screen]')?.innerText"));
      throw error;
    } finally {
      await app.stop();
    }
  });
});
