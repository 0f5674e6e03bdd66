import { after, before, describe, test } from "node:test";
import { Key } from "selenium-webdriver";
import { input, lastAnswerText, signedInApp, status } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

// One scripted answer per tool, each with a line its card draws.
const scripted = [
  ["che tempo fa a Roma?", "H:14° L:12°"],
  ["cerca sul web le notizie", "Ricerca sul web"],
  ["leggi la pagina example.com", "Fetched Content"],
  ["calcola (12 + 30) * 2", "Calcolato 84"],
  ["cerca nel grafo", "Knowledge Graph Search - Manuali"],
  ["manda una email a Bruno", "Email confirmation required"],
  ["usa il plugin github", "Error: Issue not found"],
  ["crea un documento sul progetto", "Apri documento nell'editor"],
];

describe("tool cards in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("every scripted tool answer draws its card", async () => {
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      for (const [question, card] of scripted) {
        await driver.findElement(input).sendKeys(question, Key.ENTER);
        await waitFor(async () => (await lastAnswerText(driver)).includes(card), 30_000, `"${card}" for "${question}"`);
        await waitFor(async () => (await status(driver)) === "ready", 20_000, `ready after "${question}"`);
      }
    } finally {
      await app.stop();
    }
  });
});
