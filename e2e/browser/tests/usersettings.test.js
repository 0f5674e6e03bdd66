import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { accountUrl, appUrl, applianceUrl, control, launch, openPage, signInToken, withSimulator, toast, until } from "../harness.js";

let browser;
let token;

before(async () => {
  browser = await launch();
  token = await signInToken();
});
beforeEach(async () => {
  await control("/reset", {});
  await fetch(`${process.env.E2E_CONTROL_URL}/log`, { method: "DELETE" });
});
after(async () => {
  await control("/reset", {});
  await browser?.close();
});

async function settingsPage() {
  const page = await openPage(browser, { token });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`${appUrl}/userpage`);
  await page.getByLabel("Name", { exact: true }).waitFor();
  return page;
}

const section = (page, name) => page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name }).click();

async function calls(procedure) {
  const log = await control("/log");
  return log.filter((entry) => entry.procedures?.includes(procedure)).length;
}

async function accountUser() {
  const response = await fetch(`${accountUrl}/api/trpc/auth.user.getUser`, { headers: { "jwt-token": token } });
  return (await response.json()).result.data.json;
}

describe("user settings", () => {
  it("edits the profile: rules block a bad name, a failed save keeps the edit, a double click saves once", async () => {
    const page = await settingsPage();
    const name = page.getByLabel("Name", { exact: true });
    assert.equal(await name.inputValue(), "Ada Demo");
    const save = page.getByRole("button", { name: "Save", exact: true });

    await name.fill("A");
    await page.getByText("Name must be at least 2 characters").waitFor();
    await save.click();
    await name.fill("x".repeat(51));
    await page.getByText("Name must be less than 50 characters").waitFor();
    assert.equal(await calls("auth.user.updateUser"), 0);

    await name.fill("Ada Lovelace");
    await page.getByRole("switch", { name: "Share Content" }).click();
    await withSimulator({ fail: { "auth.user.updateUser": { message: "account service is down" } } }, { fail: { "auth.user.updateUser": null } }, async () => {
      await save.click();
      await toast(page, "account service is down").waitFor();
      await page.getByRole("button", { name: "Error" }).waitFor();
    });
    assert.equal(await name.inputValue(), "Ada Lovelace");
    await save.waitFor();

    const before = await calls("auth.user.updateUser");
    // Slow enough that the second click lands while the first save runs.
    await withSimulator({ delay: { "auth.user.updateUser": 500 } }, { delay: { "auth.user.updateUser": null } }, async () => {
      await save.dblclick();
      await page.getByRole("button", { name: "Saving..." }).waitFor();
      assert.equal(await page.getByRole("button", { name: "Saving..." }).isDisabled(), true);
      await page.getByRole("button", { name: "Saved!" }).waitFor();
    });
    await save.waitFor();
    assert.equal(await calls("auth.user.updateUser"), before + 1);
    const user = await accountUser();
    assert.equal(user.name, "Ada Lovelace");
    assert.equal(user.shared, true);

    // An empty address field leaves the box address alone.
    await section(page, "System");
    const address = page.getByLabel("Veltrium Address");
    assert.equal(await address.inputValue(), applianceUrl);
    await address.fill("");
    await save.click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("boxAddress")), applianceUrl);

    await page.reload();
    await page.getByLabel("Name", { exact: true }).waitFor();
    assert.equal(await page.getByLabel("Name", { exact: true }).inputValue(), "Ada Lovelace");
  });

  it("asks before leaving with unsaved changes", async () => {
    const page = await settingsPage();
    await page.getByLabel("Name", { exact: true }).fill("Ada Unsaved");
    await page.keyboard.press("Control+b");
    await page.getByRole("link", { name: "Impostazioni" }).waitFor();
    const elsewhere = page.locator('nav[aria-label="Sidebar"] a[href="/dc"]');
    await elsewhere.click();
    const dialog = page.getByRole("dialog", { name: "Leave without saving?" });
    await dialog.getByRole("button", { name: "Stay" }).click();
    assert.equal(new URL(page.url()).pathname, "/userpage");
    assert.equal(await page.getByLabel("Name", { exact: true }).inputValue(), "Ada Unsaved");
    await elsewhere.click();
    await dialog.getByRole("button", { name: "Leave" }).click();
    await page.waitForURL(`${appUrl}/dc`);
  });

  it("offers only AUTO, whose texts are the whole app's; a language stored earlier is cleared by it", async () => {
    await fetch(`${accountUrl}/api/trpc/auth.user.updateLanguage`, {
      method: "POST",
      headers: { "content-type": "application/json", "jwt-token": token },
      body: JSON.stringify({ json: { language: "it-IT" } }),
    });
    const page = await settingsPage();
    await page.getByText("User Information").waitFor();
    await section(page, "Appearance");
    const choices = page.getByRole("group", { name: "Change Language" }).getByRole("button");
    await choices.first().waitFor();
    assert.deepEqual(await choices.allTextContents(), ["AUTO"]);
    assert.equal(await choices.first().getAttribute("aria-pressed"), "false");
    await choices.first().click();
    await page.waitForFunction(() => document.querySelector('[role="group"] button')?.getAttribute("aria-pressed") === "true");
    await until(async () => (await accountUser()).language === "", "the cleared language");
  });

  it("deletes the account only after confirmation, and says so when deletion fails", async () => {
    const page = await settingsPage();
    await section(page, "Advanced");
    const open = page.getByRole("button", { name: "Delete Account" });
    const dialog = page.getByRole("dialog", { name: "Delete your account?" });

    await open.click();
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(await calls("auth.user.deleteUser"), 0);

    await withSimulator({ fail: { "auth.user.deleteUser": { message: "deletion refused" } } }, { fail: { "auth.user.deleteUser": null } }, async () => {
      await open.click();
      await dialog.getByRole("button", { name: "Delete Account" }).click();
      await toast(page, "Failed to delete account").waitFor();
      await toast(page, "deletion refused").waitFor();
    });
    assert.equal(new URL(page.url()).pathname, "/userpage");
    await open.waitFor();
    assert.equal(await open.isEnabled(), true);

    const before = await calls("auth.user.deleteUser");
    await open.click();
    await withSimulator({ delay: { "auth.user.deleteUser": 500 } }, { delay: { "auth.user.deleteUser": null } }, async () => {
      await dialog.getByRole("button", { name: "Delete Account" }).dblclick();
      await page.getByRole("button", { name: /accedi|sign in/i }).first().waitFor();
    });
    assert.equal(await calls("auth.user.deleteUser"), before + 1);
  });

  it("reports that Bluetooth is missing outside the desktop app, with the scan button free again", async () => {
    const page = await settingsPage();
    await section(page, "System");
    await page.getByRole("button", { name: "Scan for Devices" }).click();
    await toast(page, "Failed to scan for devices").waitFor();
    await page.getByRole("button", { name: "Scan for Devices" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Scan for Devices" }).isEnabled(), true);
    await page.getByText("Loading...").waitFor();
  });
});
