import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, control, launch, openPage, signInToken } from "../harness.js";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

describe("document shell", () => {
  it("carries the page metadata and serves the Age face in four forms", async () => {
    const page = await openPage(browser);
    await page.goto(appUrl);
    assert.equal(await page.title(), "Sorvane Pro");
    assert.equal(await page.getAttribute("html", "lang"), "it");
    assert.equal(await page.getAttribute('link[rel="manifest"]', "href"), "./manifest.json");
    for (const ext of ["eot", "woff2", "woff", "ttf"]) {
      const response = await page.request.get(`${appUrl}/font/Age-Normal.${ext}`);
      assert.equal(response.status(), 200, ext);
    }
    await page.context().close();
  });
});

describe("gates and route tables", () => {
  it("shows the sign-in screen at / while signed out, and nothing at other paths", async () => {
    const page = await openPage(browser);
    await page.goto(appUrl);
    await page.getByRole("heading", { name: "Benvenuto su Veltrium" }).waitFor();
    await page.goto(`${appUrl}/userpage`);
    await page.waitForTimeout(500);
    assert.equal(await page.getByRole("heading", { name: "Benvenuto su Veltrium" }).count(), 0);
    await page.context().close();
  });

  it("signs in with a pasted token and shows the signed-in shell", async () => {
    const page = await openPage(browser);
    await page.goto(appUrl);
    await page.getByRole("button", { name: "Il browser non si è aperto?" }).click();
    const accedi = page.getByRole("button", { name: "Accedi", exact: true });
    await page.getByPlaceholder("Incolla il tuo token di autorizzazione qui").fill("   ");
    assert.equal(await accedi.isDisabled(), true);
    await page.getByPlaceholder("Incolla il tuo token di autorizzazione qui").fill(`  ${await signInToken()}  `);
    await accedi.click();
    await page.locator('[data-screen="ChatWrapper"]').waitFor();
    await page.context().close();
  });

  it("redirects unknown top-level paths to / and leaves unmatched area paths empty", async () => {
    const page = await openPage(browser, { token: await signInToken() });
    await page.goto(`${appUrl}/abc/def`);
    await page.locator('[data-screen="ChatWrapper"]').waitFor();
    assert.equal(new URL(page.url()).pathname, "/");
    await page.goto(`${appUrl}/dc/vector`);
    await page.getByRole("navigation", { name: "Sidebar" }).waitFor();
    await page.waitForTimeout(300);
    assert.equal(await page.locator("[data-screen]").count(), 0);
    assert.equal(new URL(page.url()).pathname, "/dc/vector");
    await page.goto(`${appUrl}/dc/vector/65d000000000000000000002/settings`);
    await page.locator('[data-screen="PageVectorSettings"]').waitFor();
    await page.context().close();
  });

  it("holds everything behind the connection screen while a service fails", async () => {
    await control("/config", { services: { llm: "error" } });
    try {
      const page = await openPage(browser, { token: await signInToken() });
      await page.goto(appUrl);
      await page.getByText("Servizi non disponibili: llm").waitFor();
      await page.getByRole("heading", { name: "Configura la connessione" }).waitFor();
      assert.equal(await page.locator("[data-screen]").count(), 0);
      await page.context().close();
    } finally {
      await control("/config", { services: { llm: "ok" } });
    }
  });
});
