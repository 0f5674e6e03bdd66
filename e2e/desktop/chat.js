// What the chat tests share: a signed-in app pointed at the simulator, and readers of the screen.
import { after, before } from "node:test";
import { By, until } from "selenium-webdriver";
import { makeHome, startApp, waitFor } from "./harness.js";
import { startSimulator } from "./sim.js";

export const input = By.css("[data-testid='multimodal-input']");

export const lastAnswerText = (driver) =>
  driver.executeScript(
    "const all = document.querySelectorAll(\"[data-testid='message-assistant']\"); return all.length ? all[all.length - 1].innerText : ''",
  );

export const status = (driver) => driver.executeScript("return document.querySelector('[data-status]')?.dataset.status");

/** Starts the app signed in and pointed at the simulator. */
export async function signedInApp(home, sim) {
  const app = await startApp(home);
  await app.driver.executeScript(
    "localStorage.setItem('boxAddress', arguments[0]); localStorage.setItem('jwt', JSON.stringify(arguments[1]))",
    sim.appliance,
    await sim.token(),
  );
  await app.driver.navigate().refresh();
  await app.driver.wait(until.elementLocated(input), 30_000);
  return app;
}

/**
 * Registers a suite's hooks: a simulator and the app signed in against it, both stopped at the end.
 * The tests read `suite.sim` and `suite.app`.
 */
export function signedInAppSuite() {
  const suite = { home: makeHome(), sim: undefined, app: undefined };
  before(async () => {
    suite.sim = await startSimulator();
    suite.app = await signedInApp(suite.home, suite.sim);
  });
  after(async () => {
    await suite.app?.stop();
    await suite.sim?.stop();
  });
  return suite;
}

/** Presses Send once it is enabled: the button changes as attachment records arrive, so it is found and pressed in one step. */
export const pressSendWhenReady = (driver, ms = 30_000) =>
  waitFor(
    () =>
      driver.executeScript(`
        const send = document.querySelector("[data-testid='send-button'][aria-label='Send message']");
        if (!send || send.disabled) return false;
        send.click();
        return true;`),
    ms,
    "send button ready",
  );
