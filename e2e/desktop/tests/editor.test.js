import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, Key, until } from "selenium-webdriver";
import { appAt, clickWhenReady, makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const surface = By.css(".document-page");
const saveStatus = (driver) => driver.executeScript("return document.querySelector('[data-save-status]')?.dataset.saveStatus");

async function storedBody(sim, token, id) {
  const input = encodeURIComponent(JSON.stringify({ json: id }));
  const response = await fetch(`${sim.appliance}/api/trpc/editor.get?input=${input}`, { headers: { "jwt-token": token } });
  return (await response.json()).result.data.json?.data ?? "";
}

/** Runs a copilot command from the toolbar's AI menu once the page's selection reads `selected`. */
async function runFromAIMenu(driver, selected, command) {
  await waitFor(() => driver.executeScript("return String(getSelection()) === arguments[0]", selected), 5_000, "selection");
  await driver.findElement(By.xpath("//button[normalize-space()='AI']")).click();
  await driver.wait(until.elementLocated(By.xpath(`//*[@role='menuitem'][normalize-space()='${command}']`)), 10_000).click();
}

describe("documents in the real app", () => {
  const home = makeHome();
  let sim;
  let token;
  before(async () => {
    sim = await startSimulator();
    token = await sim.token();
  });
  after(() => sim?.stop());

  test("a new document is written with the copilot's help, and an edit the appliance refused comes back after a restart", async () => {
    let app = await appAt(home, sim, token, "/inter/editor");
    let id;
    try {
      const { driver } = app;
      await clickWhenReady(driver, By.xpath("//button[.//span[text()='Blank']]"), 30_000, "the Blank tile");
      const page = await driver.wait(until.elementLocated(surface), 30_000);
      id = (await driver.getCurrentUrl()).split("/").at(-1);
      await page.click();
      await page.sendKeys("Relazione da migliorare");
      await driver.executeScript(`
        const text = document.querySelector(".document-page p").firstChild;
        const range = document.createRange();
        range.setStart(text, "Relazione da ".length);
        range.setEnd(text, text.length);
        getSelection().removeAllRanges();
        getSelection().addRange(range);`);
      await runFromAIMenu(driver, "migliorare", "Migliora testo");
      await waitFor(async () => (await page.getText()) === "Relazione da migliorare (migliorato)", 20_000, "the copilot's answer");
      await waitFor(async () => (await storedBody(sim, token, id)).includes("migliorare (migliorato)"), 20_000, "the save");

      await sim.control("/config", { fail: { "editor.update": { status: 500 } } });
      await page.sendKeys(Key.END, " e ancora");
      await waitFor(async () => (await saveStatus(driver)) === "error", 20_000, "the failing save");
    } finally {
      await app.stop();
    }

    await sim.control("/config", { fail: { "editor.update": null } });
    assert.doesNotMatch(await storedBody(sim, token, id), /e ancora/);
    app = await appAt(home, sim, token, `/inter/editor/${id}`);
    try {
      const page = await app.driver.wait(until.elementLocated(surface), 30_000);
      await waitFor(async () => (await page.getText()).endsWith("(migliorato) e ancora"), 20_000, "the kept edit");
      await waitFor(async () => (await storedBody(sim, token, id)).includes("(migliorato) e ancora"), 20_000, "the kept edit saved");
    } finally {
      await app.stop();
    }
  });

  test("a copilot command that fails gives back the rich text it held and says why", async () => {
    const call = (procedure, input) =>
      fetch(`${sim.appliance}/api/trpc/${procedure}`, { method: "POST", headers: { "jwt-token": token, "Content-Type": "application/json" }, body: JSON.stringify({ json: input }) }).then(
        async (r) => (await r.json()).result.data.json,
      );
    const rich = '<p>prima <strong>grassetto</strong> e <a target="_blank" rel="noopener noreferrer" href="https://esempio.it">collegamento</a> poi</p><p>dopo</p>';
    const { id } = await call("editor.createBlank", { title: "Selezione ricca" });
    await call("editor.update", { id, data: rich });
    await sim.control("/config", { fail: { "/api/ai/copilot": { status: 500 } } });
    const app = await appAt(home, sim, token, `/inter/editor/${id}`);
    try {
      const { driver } = app;
      const page = await driver.wait(until.elementLocated(surface), 30_000);
      await waitFor(async () => (await page.getText()).includes("collegamento"), 20_000, "the stored text");
      const opened = await storedBody(sim, token, id);
      await page.click();
      await driver.executeScript(`
        const strong = document.querySelector(".document-page strong").firstChild;
        const link = document.querySelector(".document-page a").firstChild;
        const range = document.createRange();
        range.setStart(strong, 0);
        range.setEnd(link, link.length);
        getSelection().removeAllRanges();
        getSelection().addRange(range);`);
      await runFromAIMenu(driver, "grassetto e collegamento", "Migliora testo");
      await driver.wait(until.elementLocated(By.xpath("//*[contains(., 'Generazione AI non riuscita (AI generation failed: 500)')][not(*)]")), 20_000);
      await waitFor(() => driver.executeScript("return !!document.querySelector('.document-page strong') && !!document.querySelector('.document-page a[href=\"https://esempio.it\"]')"), 10_000, "bold and link back");
      assert.deepEqual(await driver.executeScript("return [...document.querySelectorAll('.document-page p')].map((p) => p.textContent)"), ["prima grassetto e collegamento poi", "dopo"]);
      assert.equal(await storedBody(sim, token, id), opened, "nothing the user did not ask for was saved");
    } finally {
      await app.stop();
      await sim.control("/config", { fail: { "/api/ai/copilot": null } });
    }
  });
});
