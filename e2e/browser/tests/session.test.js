import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { accountUrl, applianceUrl, appUrl, control, launch, openPage, signInToken } from "../harness.js";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

const welcome = (page) => page.getByRole("heading", { name: "Benvenuto su Veltrium" });
const shell = (page) => page.getByRole("navigation", { name: "Sidebar" });

/** A stand-in for the desktop host's bridge: records opened links and lets the test send host events. */
async function withFakeHost(page) {
  await page.addInitScript(() => {
    const listeners = {};
    window.__opened = [];
    window.__hostEmit = (event, payload) => listeners[event]?.({ event, id: 1, payload });
    window.__VELTRIUM_IPC__ = {
      invoke: (command, args) => (command === "opener.open_url" ? (window.__opened.push(args.url), Promise.resolve(null)) : Promise.reject(`unknown command ${command}`)),
      listen: (event, handler) => {
        listeners[event] = handler;
        return Promise.resolve(() => Promise.resolve());
      },
    };
  });
}

describe("health gate", () => {
  it("waits for the appliance at the stored address, then shows the sign-in screen", async () => {
    const page = await openPage(browser);
    await page.goto(appUrl);
    await welcome(page).waitFor();
    const footer = await page.evaluate(() => localStorage.getItem("boxAddress"));
    assert.equal(footer, applianceUrl);
    await page.context().close();
  });

  it("shows the form after the second failure for an unreachable default, and connects to a typed address", async () => {
    const page = await openPage(browser, { boxAddress: null });
    await page.goto(appUrl);
    await page.getByRole("heading", { name: "Configura la connessione" }).waitFor({ timeout: 20_000 });
    await page.getByText("Impossibile connettersi a: http://veltrium.local").waitFor();
    await page.getByText("Il server non risponde o l'indirizzo non è corretto.").waitFor();
    const footer = await page.locator("footer").textContent();
    assert.match(footer, /^v2\.1\.0•.+•([0-9a-f]{7}|unknown)$/);

    const field = page.getByPlaceholder("es: 192.168.1.100 o veltrium.local");
    await field.fill(new URL(applianceUrl).host);
    await field.press("Enter");
    await welcome(page).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("boxAddress")), applianceUrl);
    await page.context().close();
  });
});

describe("sign-in", () => {
  it("opens the sign-in page through the host, then the token form after 5 s; a deep link signs in", async () => {
    const page = await openPage(browser);
    await withFakeHost(page);
    await page.goto(appUrl);
    await page.getByRole("button", { name: "Accedi gratis" }).click();
    await page.getByText("Attendi il reindirizzamento (5s)").waitFor();
    assert.deepEqual(await page.evaluate(() => window.__opened), [accountUrl]);
    await page.getByPlaceholder("Incolla il tuo token di autorizzazione qui").waitFor({ timeout: 8000 });

    await page.evaluate(() => window.__hostEmit("deep-link", "veltrium://auth?nothing=here"));
    await page.waitForTimeout(300);
    assert.equal(await welcome(page).count(), 1);
    const token = await signInToken();
    await page.evaluate((url) => window.__hostEmit("deep-link://new-url", [url]), `veltrium://auth?token=${token}`);
    await shell(page).waitFor();
    assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem("jwt"))), token);
    await page.context().close();
  });

  it("keeps the sign-in screen for a refused token and forgets it", async () => {
    const page = await openPage(browser);
    await page.goto(appUrl);
    await page.getByRole("button", { name: "Il browser non si è aperto?" }).click();
    await page.getByPlaceholder("Incolla il tuo token di autorizzazione qui").fill("not-a-token");
    await page.getByRole("button", { name: "Accedi", exact: true }).click();
    await page.waitForFunction(() => localStorage.getItem("jwt") === null);
    await welcome(page).waitFor();
    assert.equal(await shell(page).count(), 0);
    await page.context().close();
  });

  it("says the token is invalid when it cannot be kept", async () => {
    const page = await openPage(browser);
    await page.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === "jwt") throw new DOMException("quota exceeded", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
    });
    await page.goto(appUrl);
    await page.getByRole("button", { name: "Il browser non si è aperto?" }).click();
    await page.getByPlaceholder("Incolla il tuo token di autorizzazione qui").fill(await signInToken());
    await page.getByRole("button", { name: "Accedi", exact: true }).click();
    await page.getByRole("alert").getByText("Token invalido. Verifica e tenta novamente.").waitFor();
    assert.equal(await shell(page).count(), 0);
    await page.context().close();
  });

  it("stays signed in across a restart with a valid stored token", async () => {
    const page = await openPage(browser, { token: await signInToken() });
    await page.goto(appUrl);
    await shell(page).waitFor();
    await page.reload();
    await shell(page).waitFor();
    assert.equal(await welcome(page).count(), 0);
    await page.context().close();
  });
});

describe("server status", () => {
  it("counts the users online as a second client comes and goes", async () => {
    const first = await openPage(browser, { token: await signInToken() });
    await first.goto(appUrl);
    await first.getByText("Connected", { exact: true }).waitFor();
    const users = first.getByText("Users online").locator("..");
    const count = async () => Number((await users.textContent()).replace(/\D/g, ""));
    const before = await count();

    const second = await openPage(browser, { token: await signInToken() });
    await second.goto(appUrl);
    await second.getByText("Connected", { exact: true }).waitFor();
    await first.waitForFunction((n) => document.body.textContent.includes(`Users online${n}`), before + 1);
    await second.context().close();
    await first.waitForFunction((n) => document.body.textContent.includes(`Users online${n}`), before);
    assert.ok((await count()) >= 0);
    await first.context().close();
  });
});

describe("unhealthy appliance", () => {
  it("names the failed service and lets the user in once it recovers and the address is tried again", async () => {
    await control("/config", { services: { ocr: "error" } });
    try {
      const page = await openPage(browser);
      await page.goto(appUrl);
      await page.getByText("Servizi non disponibili: ocr").waitFor();
      await control("/config", { services: { ocr: "ok" } });
      const field = page.getByPlaceholder(/^es: 192\.168\.1\.100 o /);
      await field.fill(applianceUrl);
      await page.getByRole("button", { name: "Connetti" }).click();
      await welcome(page).waitFor();
      await page.context().close();
    } finally {
      await control("/config", { services: { ocr: "ok" } });
    }
  });
});
