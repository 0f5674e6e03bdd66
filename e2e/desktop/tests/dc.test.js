import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, Key, until } from "selenium-webdriver";
import { signedInApp } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const templateId = "65e000000000000000000001";

/** Clicks the first element matching `css` whose text contains `text`, once it is there. */
async function clickText(driver, css, text) {
  const element = await waitFor(
    () => driver.executeScript("return [...document.querySelectorAll(arguments[0])].find((e) => e.innerText.includes(arguments[1])) ?? null", css, text),
    15_000,
    `"${text}" in ${css}`,
  );
  await element.click();
}

const textOf = (driver, css) => driver.executeScript("return document.querySelector(arguments[0])?.innerText ?? ''", css);
const path = (driver) => driver.executeScript("return location.pathname");

describe("Dynamic Context and interactions in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("creates a folder from /dc, finds it, favours a chat in /inter and shares a template", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.findElement(By.css("body")).sendKeys(Key.CONTROL, "b");
      await clickText(driver, "a[href='/dc']", "Dynamic");
      await waitFor(async () => (await textOf(driver, "[data-screen='DcIndex']")).includes("Folders (2)"), 15_000, "folders listed");

      await clickText(driver, "button", "Create");
      await clickText(driver, "[role='menuitem']", "Folder");
      await waitFor(async () => /^\/dc\/vector\/[0-9a-f]{24}$/.test(await path(driver)), 15_000, "new folder's screen");

      await driver.navigate().back();
      const search = await driver.wait(until.elementLocated(By.css("input[aria-label='Search in Dynamic Context']")), 15_000);
      await search.sendKeys("new folder");
      await waitFor(async () => (await textOf(driver, "[data-screen='DcIndex']")).includes("Folders (1)"), 15_000, "search result");

      await clickText(driver, "a[href='/inter']", "More");
      await waitFor(async () => (await textOf(driver, "section[aria-label='Le mie interazioni']")).includes("Riassunto del manuale"), 15_000, "interactions listed");
      await driver.findElement(By.css("button[aria-label='Aggiungi Riassunto del manuale ai preferiti']")).click();
      await waitFor(async () => (await textOf(driver, "section[aria-label='I miei preferiti']")).includes("Riassunto del manuale"), 15_000, "moved to favourites");

      await driver.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", `/dc/documentemplate/${templateId}/settings`);
      await driver.wait(until.elementLocated(By.css("select[aria-label='Access for Ada Demo']")), 15_000);
      await driver.findElement(By.css("input[aria-label='Add a team member']")).sendKeys("chiara");
      await clickText(driver, "[role='option']", "Chiara Bianchi");
      const chiara = await driver.wait(until.elementLocated(By.css("select[aria-label='Access for Chiara Bianchi']")), 15_000);
      await chiara.findElement(By.css("option[value='3']")).click();
      await waitFor(
        async () => (await driver.executeScript("return document.querySelector(\"select[aria-label='Access for Chiara Bianchi']\")?.value")) === "3",
        15_000,
        "Chiara is an owner",
      );

      const grants = await fetch(`${sim.appliance}/api/trpc/user.getListOfUsersPermisson?input=${encodeURIComponent(JSON.stringify({ json: { id: templateId, table: "documentTemplate" } }))}`, {
        headers: { "jwt-token": await sim.token() },
      }).then((r) => r.json());
      assert.deepEqual(
        grants.result.data.json.map((g) => [g.userId, g.owner]),
        [["65a000000000000000000001", true], ["65a000000000000000000003", true]],
      );
    } finally {
      await app.stop();
    }
  });
});
