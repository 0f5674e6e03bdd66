import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, Key, until } from "selenium-webdriver";
import { signedInApp } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const textOf = (driver, css) => driver.executeScript("return document.querySelector(arguments[0])?.innerText ?? ''", css);
const toastShown = (driver, text) =>
  waitFor(async () => (await textOf(driver, "[data-sonner-toaster]")).includes(text), 20_000, `toast "${text}"`);

async function settingsOf(sim, name) {
  const token = await sim.token();
  const get = async (path, input) => {
    const query = input === undefined ? "" : `?input=${encodeURIComponent(JSON.stringify({ json: input }))}`;
    const response = await fetch(`${sim.appliance}/api/trpc/${path}${query}`, { headers: { "jwt-token": token } });
    return (await response.json()).result.data.json;
  };
  const plugin = (await get("plugIn.getMCPPlugins")).find((p) => p.name === name);
  return (await get("plugIn.getUserConfig", { pluginId: plugin.id })).settings;
}

describe("tools page in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("serves the catalogue, installs a plugin, configures it from the catalogue and stops a container", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      const catalogue = await driver.executeAsyncScript(
        "const done = arguments[0]; fetch('/mcp-configs.json').then((r) => r.json()).then((j) => done(Object.keys(j.servers)), (e) => done(String(e)))",
      );
      assert.equal(catalogue.length, 22);
      assert.deepEqual([catalogue[0], catalogue[21]], ["google-maps", "google-drive"]);

      await driver.executeScript("history.pushState(null, '', '/dc/plugins'); dispatchEvent(new PopStateEvent('popstate'))");
      await driver.wait(until.elementLocated(By.css("[data-screen='PagePlugIn'] [data-testid='plugin-row']")), 20_000);

      await driver.findElement(By.xpath("//button[@role='tab' and normalize-space()='Disponibili']")).click();
      const search = await driver.findElement(By.css("input[aria-label='Cerca strumenti...']"));
      await search.sendKeys("slack");
      await (await driver.wait(until.elementLocated(By.css("button[aria-label='Installa strumento Slack']")), 20_000)).click();
      await toastShown(driver, "Strumento installato con successo");

      await (await driver.wait(until.elementLocated(By.css("button[aria-label='Configura Slack']")), 20_000)).click();
      const token = await driver.wait(until.elementLocated(By.css("[data-testid='plugin-settings-dialog'] [data-field='SLACK_API_TOKEN'] input")), 20_000);
      assert.equal(await token.getAttribute("type"), "password");
      await token.sendKeys("xoxb-9-9-desktopsecret");
      await driver.findElement(By.xpath("//button[normalize-space()='Salva configurazione']")).click();
      await toastShown(driver, "Configurazione aggiornata con successo!");
      assert.deepEqual(await settingsOf(sim, "Slack"), { SLACK_API_TOKEN: "xoxb-9-9-desktopsecret" });

      await search.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
      await (await driver.wait(until.elementLocated(By.css("button[aria-label='Ferma GitHub']")), 20_000)).click();
      await toastShown(driver, "Container fermato");
      await driver.wait(until.elementLocated(By.css("button[aria-label='Avvia GitHub']")), 20_000);
      assert.doesNotMatch(app.output.stdout + app.output.stderr, /desktopsecret/);
    } finally {
      await app.stop();
    }
  });
});
