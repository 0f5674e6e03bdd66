import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Key } from "selenium-webdriver";
import { input, lastAnswerText, signedInApp, status } from "../chat.js";
import { makeHome, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const MESSAGES = 10_000;
const distanceFromBottom = (driver) =>
  driver.executeScript("const list = document.querySelector(\"[data-testid='messages']\"); return list.scrollHeight - list.scrollTop - list.clientHeight");

describe("a chat of 10,000 messages in the real app", () => {
  const home = makeHome();
  let sim;
  before(async () => {
    sim = await startSimulator();
  });
  after(() => sim?.stop());

  test("opens at its newest message and follows a long answer to its end", async () => {
    const { id } = await sim.control("/chats/long", { messages: MESSAGES });
    const app = await signedInApp(home, sim);
    try {
      const { driver } = app;
      await driver.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", `/inter/chat/${id}`);
      await waitFor(async () => (await lastAnswerText(driver)).includes(`Risposta numero ${MESSAGES}`), 60_000, "the newest message");
      await waitFor(async () => (await distanceFromBottom(driver)) <= 10, 10_000, "the list at its bottom");

      await driver.findElement(input).sendKeys("scrivi un testo lungo", Key.ENTER);
      await waitFor(async () => (await status(driver)) === "ready" && (await lastAnswerText(driver)).includes("Paragrafo numero 60"), 60_000, "the long answer");
      await waitFor(async () => (await distanceFromBottom(driver)) <= 10, 10_000, "the list following the answer");
      const rows = await driver.executeScript("return document.querySelectorAll(\"[data-testid='messages'] [role='listitem']\").length");
      assert.ok(rows < 200, `only the rows near the window are drawn (${rows})`);
    } finally {
      await app.stop();
    }
  });
});
