import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, until } from "selenium-webdriver";
import { appAt, clickWhenReady, makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";
import { callApplianceProcedure } from "../../procedures.mjs";


const procedure = (sim, token, kind, path, input) => callApplianceProcedure(sim.appliance, token, kind, path, input);

describe("document templates in the real app", () => {
  const home = makeHome();
  let sim;
  let token;
  before(async () => {
    sim = await startSimulator();
    token = await sim.token();
  });
  after(() => sim?.stop());

  test("a section added in the template editor is filled in and followed, section by section, until the document opens", async () => {
    const template = await procedure(sim, token, "mutation", "docTemplate.add", { name: "Verbale", desc: "" });
    const app = await appAt(home, sim, token, `/dc/documentemplate/${template.id}`);
    try {
      const { driver } = app;
      const title = await driver.wait(until.elementLocated(By.css("input[placeholder='Enter the main document title']")), 30_000);
      await title.sendKeys("Verbale riunione");
      for (const name of ["Presenti", "Decisioni"]) {
        await driver.findElement(By.xpath("//button[normalize-space()='Add New Section']")).click();
        const fields = await driver.wait(async () => {
          const found = await driver.findElements(By.css("input[placeholder='Enter section title']"));
          return found.length && (await found.at(-1).getAttribute("value")) === "" ? found : null;
        }, 10_000);
        await fields.at(-1).sendKeys(name);
      }
      await waitFor(async () => (await procedure(sim, token, "query", "docTemplate.get", template.id)).sectionGroups.map((s) => s.name).join() === "Verbale riunione,Presenti,Decisioni", 20_000, "the template saved");

      await sim.control("/config", { pipeline: { manual: true } });
      await driver.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", `/dc/documentemplate/${template.id}/create`);
      await clickWhenReady(driver, By.xpath("//a[.//span[text()='Blank']]"), 30_000, "the Blank tile");
      const name = await driver.wait(until.elementLocated(By.css("input[aria-label='Nome del documento']")), 30_000);
      assert.equal(await name.getAttribute("value"), "New Verbale riunione");
      await driver.findElement(By.css("button[aria-label='Genera documento']")).click();
      const status = () => driver.findElement(By.css("[role='status'][aria-label='Document Generation']")).getText().catch(() => "");
      await waitFor(async () => (await status()).includes("Connected to server"), 20_000, "the generation's socket");
      await sim.control("/pipeline/step", { count: 2 });
      await waitFor(async () => (await status()).includes("Section 1 of 2"), 20_000, "the first section");
      assert.match(await status(), /Working on: Presenti/);
      await sim.control("/pipeline/step", { count: 2 });
      await waitFor(async () => /\/inter\/editor\/[^/]+$/.test(await driver.getCurrentUrl()), 20_000, "the editor");
      const page = await driver.wait(until.elementLocated(By.css(".document-page")), 30_000);
      await waitFor(async () => (await page.getText()).includes("Decisioni"), 20_000, "the written document");
    } finally {
      await sim.control("/config", { pipeline: { manual: false } });
      await app.stop();
    }
  });
});
