// Shared pieces of the browser tests: the URLs run.js hands over, the simulator's control
// endpoint and a headless Debian chromium.
import { after, before, beforeEach } from "node:test";
import { chromium } from "playwright-core";
import { callApplianceProcedure } from "../procedures.mjs";

export const appUrl = process.env.E2E_APP_URL;
export const controlUrl = process.env.E2E_CONTROL_URL;
if (!appUrl || !controlUrl) throw new Error("run the browser suite through e2e/browser/run.js (scripts/test-browser)");

export async function control(path, body) {
  const response = await fetch(`${controlUrl}${path}`, body === undefined ? {} : { method: "POST", body: JSON.stringify(body) });
  if (!response.ok) throw new Error(`control ${path}: ${response.status}`);
  return response.json();
}

export const signInToken = async () => (await control("/token", {})).token;

/** Runs `run` with the simulator configured by `config`, then applies `reset`. */
export async function withSimulator(config, reset, run) {
  await control("/config", config);
  try {
    await run();
  } finally {
    await control("/config", reset);
  }
}

export function launch() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
}

export const applianceUrl = process.env.E2E_APPLIANCE_URL;
export const accountUrl = process.env.E2E_ACCOUNT_URL;

/**
 * A fresh page; `token` is put in local storage before the client starts, and so is `boxAddress`
 * (the simulator's appliance unless given; null leaves the built-in default).
 */
export async function openPage(browser, { token, boxAddress = applianceUrl } = {}) {
  const context = await browser.newContext();
  if (token) await context.addInitScript((value) => localStorage.setItem("jwt", JSON.stringify(value)), token);
  // Only before the first load: a later reload keeps whatever address the page chose since.
  if (boxAddress) await context.addInitScript((value) => localStorage.getItem("boxAddress") ?? localStorage.setItem("boxAddress", value), boxAddress);
  const page = await context.newPage();
  page.setDefaultTimeout(15_000);
  return page;
}

/** Calls a procedure of the simulator's appliance as the user signed in with `token`. */
export const callProcedure = (token, kind, path, input) => callApplianceProcedure(applianceUrl, token, kind, path, input);

/** Asks `check` every 100 ms until it holds; `tries` times at the most. */
export async function until(check, what, tries = 150) {
  for (let i = 0; i < tries; i++) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

export const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });

/** How many times the appliance was asked `procedure` since the log was last emptied. */
export async function procedureCalls(procedure) {
  const log = await control("/log");
  return log.filter((entry) => entry.procedures?.includes(procedure)).length;
}

/**
 * Registers a suite file's hooks: one browser and one signed-in user, the simulator reset before
 * each test. `open()` gives a signed-in page at the given window size, `at(path)` one opened at
 * `path`, and `call(kind, path, input)` calls an appliance procedure as that user.
 */
export function signedInSuite({ width = 1400, height = 900 } = {}) {
  let browser;
  let token;
  before(async () => {
    browser = await launch();
    token = await signInToken();
  });
  beforeEach(() => control("/reset", {}));
  after(async () => {
    await control("/reset", {});
    await browser?.close();
  });
  const open = async () => {
    const page = await openPage(browser, { token });
    await page.setViewportSize({ width, height });
    return page;
  };
  return {
    open,
    async at(path) {
      const page = await open();
      await page.goto(appUrl + path);
      return page;
    },
    call: (kind, path, input) => callProcedure(token, kind, path, input),
  };
}
