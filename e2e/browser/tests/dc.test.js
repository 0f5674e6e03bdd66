import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, procedureCalls, signedInSuite, toast, until, withSimulator } from "../harness.js";

const ids = {
  ada: "65a000000000000000000001",
  bruno: "65a000000000000000000002",
  template: "65e000000000000000000001",
  chatWeather: "65b000000000000000000001",
};

const { at, call } = signedInSuite();

async function createFrom(page, entry) {
  await page.getByRole("button", { name: "Create", exact: true }).click();
  await page.getByRole("menuitem", { name: entry }).click();
}

describe("Dynamic Context", () => {
  it("creates a folder and a template once each, showing the placeholder, and lands on their screens", async () => {
    const page = await at("/dc");
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
    await fetch(`${process.env.E2E_CONTROL_URL}/log`, { method: "DELETE" });

    // The appliance holds its answer long enough to see the creation under way.
    await withSimulator({ delay: { "vector.add": 5000 } }, { delay: { "vector.add": null } }, async () => {
      await createFrom(page, /^Folder/);
      await page.locator('[data-placeholder^="temp-"]', { hasText: "New Folder" }).waitFor();
      const busy = page.getByRole("button", { name: "Creating folder..." });
      assert.equal(await busy.isDisabled(), true);
      await toast(page, "Creating new folder...").waitFor();
      await page.waitForURL(/\/dc\/vector\/[0-9a-f]{24}$/);
    });
    await toast(page, "Folder created successfully!").waitFor();
    await page.locator('[data-screen="PageVector"]').waitFor();
    assert.equal(await procedureCalls("vector.add"), 1);

    await page.goto(`${appUrl}/dc`);
    await page.getByRole("heading", { name: "Folders (3)" }).waitFor();
    await createFrom(page, /^Document Template/);
    await page.waitForURL(/\/dc\/documentemplate\/[0-9a-f]{24}$/);
    await page.goto(`${appUrl}/dc`);
    await page.getByRole("link", { name: /Nuovo Document Template senza nome/ }).waitFor();
    assert.equal(await procedureCalls("docTemplate.add"), 1);
  });

  it("a failed creation removes its placeholder, says so and frees the button", async () => {
    const page = await at("/dc");
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
    await withSimulator({ fail: { "vector.add": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "vector.add": null } }, async () => {
      await createFrom(page, /^Folder/);
      await toast(page, "Failed to create folder").waitFor();
    });
    assert.equal(await page.locator("[data-placeholder]").count(), 0);
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Create", exact: true }).isEnabled(), true);
    assert.match(page.url(), /\/dc$/);
  });

  it("a folder or template made while the lists still load leaves every other one listed", async () => {
    for (const [entry, list, section] of [
      [/^Folder/, "vector.getAll", "Folders"],
      [/^Document Template/, "docTemplate.getAll", "My Documents Templates"],
    ]) {
      const held = (await call("query", list)).length;
      await withSimulator({ delay: { [list]: 1500 } }, { delay: { [list]: null } }, async () => {
        const page = await at("/dc");
        await createFrom(page, entry);
        await page.waitForURL(/\/dc\/(vector|documentemplate)\/[0-9a-f]{24}$/);
        await page.goBack();
        await page.getByRole("region", { name: section }).getByRole("heading", { name: `${section} (${held + 1})` }).waitFor();
        await page.context().close();
      });
    }
  });

  it("searches both lists by name and description", async () => {
    const page = await at("/dc");
    const search = page.getByRole("searchbox", { name: "Search in Dynamic Context" });
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
    await search.fill("trimestre");
    await page.getByRole("heading", { name: "My Documents Templates (1)" }).waitFor();
    await until(async () => (await page.getByRole("heading", { name: /^Folders/ }).count()) === 0, "the folders section to go");
    await search.fill("installazione");
    await page.getByRole("heading", { name: "Folders (1)" }).waitFor();
    await until(async () => (await page.getByRole("heading", { name: /My Documents Templates/ }).count()) === 0, "the templates section to go");
    await search.fill("nulla di simile");
    await page.getByText("No results found").waitFor();
    await page.getByRole("button", { name: "Clear search" }).click();
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
  });
});

describe("interactions", () => {
  const screen = (page) => page.locator('[data-screen="Inter"]');
  const favourites = (page) => page.getByRole("region", { name: "I miei preferiti" });
  const others = (page) => page.getByRole("region", { name: "Le mie interazioni" });

  it("searches by name and moves an item in and out of the favourites", async () => {
    const page = await at("/inter");
    await favourites(page).getByText("Meteo a Roma").waitFor();
    await others(page).getByText("Riassunto del manuale").waitFor();

    await page.getByRole("button", { name: "Aggiungi Riassunto del manuale ai preferiti" }).click();
    await favourites(page).getByText("Riassunto del manuale").waitFor();
    await page.getByRole("button", { name: "Rimuovi Meteo a Roma dai preferiti" }).click();
    await others(page).getByText("Meteo a Roma").waitFor();
    await page.reload();
    await favourites(page).getByText("Riassunto del manuale").waitFor();
    await others(page).getByText("Meteo a Roma").waitFor();

    const search = page.getByRole("searchbox", { name: "Cerca nelle mie interazioni" });
    await search.fill("appunti");
    await others(page).getByText("Appunti riunione").waitFor();
    await until(async () => (await screen(page).getByText("Riassunto del manuale").count()) === 0, "the other interactions to go");
    await search.fill("xyz");
    await page.getByText("Nessuna interazione trovata").waitFor();
    await page.getByText('Nessun risultato per "xyz"').waitFor();
  });

  it("puts the heart back when the appliance refuses the change", async () => {
    const page = await at("/inter");
    await favourites(page).getByText("Meteo a Roma").waitFor();
    await withSimulator({ fail: { "interaction.setLove": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "interaction.setLove": null } }, async () => {
      await page.getByRole("button", { name: "Rimuovi Meteo a Roma dai preferiti" }).click();
      await toast(page, "Impossibile aggiornare i preferiti").waitFor();
    });
    await favourites(page).getByText("Meteo a Roma").waitFor();
  });

  it("deletes an item from the list only after a confirmation, and says so when deletion fails", async () => {
    const page = await at("/inter");
    await others(page).getByText("Appunti riunione").waitFor();
    const askToDelete = async () => {
      await page.getByRole("button", { name: "Azioni per Appunti riunione" }).click();
      await page.getByRole("menuitem", { name: "Delete Chat" }).click();
    };
    await askToDelete();
    const dialog = page.getByRole("dialog", { name: "Delete this document?" });
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(await procedureCalls("editor.delete"), 0);

    await withSimulator({ fail: { "editor.delete": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "editor.delete": null } }, async () => {
      await askToDelete();
      await dialog.getByRole("button", { name: "Delete" }).click();
      await toast(page, 'Could not delete the document "Appunti riunione"').waitFor();
    });
    await others(page).getByText("Appunti riunione").waitFor();

    await askToDelete();
    await dialog.getByRole("button", { name: "Delete" }).click();
    await screen(page).getByText("Appunti riunione").waitFor({ state: "detached" });
  });
});

describe("sharing", () => {
  const row = (page, name) => page.getByRole("list", { name: "Team members with access" }).getByRole("listitem").filter({ hasText: name });
  const access = (page, name) => page.getByRole("combobox", { name: `Access for ${name}` });

  it("shares with a second user, makes them owner, and refuses to leave the item without an owner", async () => {
    const page = await at(`/dc/documentemplate/${ids.template}/settings`);
    await page.getByText("Share this documentTemplate with team members").waitFor();
    await access(page, "Ada Demo").waitFor();

    const picker = page.getByRole("combobox", { name: "Add a team member" });
    await picker.click();
    await picker.pressSequentially("bru");
    await page.getByRole("option", { name: /Bruno Rossi/ }).click();
    await row(page, "Bruno Rossi").waitFor();
    await access(page, "Bruno Rossi").waitFor();
    assert.equal(await access(page, "Bruno Rossi").inputValue(), "0");

    // The only owner cannot step down.
    await access(page, "Ada Demo").selectOption({ label: "Can view" });
    await toast(page, "You need at least one owner").waitFor();
    assert.equal(await access(page, "Ada Demo").inputValue(), "3");

    await access(page, "Bruno Rossi").selectOption({ label: "Owner" });
    await access(page, "Bruno Rossi").waitFor();
    assert.equal(await access(page, "Bruno Rossi").inputValue(), "3");

    // With a second owner she can; as a viewer she no longer manages anyone's access.
    await access(page, "Ada Demo").selectOption({ label: "Can view" });
    await access(page, "Ada Demo").waitFor();
    assert.equal(await access(page, "Ada Demo").inputValue(), "0");
    assert.equal(await access(page, "Bruno Rossi").isDisabled(), true);

    await page.reload();
    await access(page, "Bruno Rossi").waitFor();
    assert.equal(await access(page, "Bruno Rossi").inputValue(), "3");
    assert.equal(await access(page, "Ada Demo").inputValue(), "0");
  });

  it("restores the previous right when the appliance refuses the change, and offers only users without access", async () => {
    const page = await at(`/dc/vector/65d000000000000000000001/settings`);
    await access(page, "Bruno Rossi").waitFor();
    assert.equal(await access(page, "Chiara Bianchi").inputValue(), "3");
    await withSimulator({ fail: { "user.updateUserPermisson": { code: "FORBIDDEN" } } }, { fail: { "user.updateUserPermisson": null } }, async () => {
      await access(page, "Bruno Rossi").selectOption({ label: "Can view" });
      await toast(page, "Could not change access").waitFor();
    });
    await access(page, "Bruno Rossi").waitFor();
    assert.equal(await access(page, "Bruno Rossi").inputValue(), "1");

    await page.getByRole("combobox", { name: "Add a team member" }).click();
    const choices = page.getByRole("listbox").getByRole("option");
    await choices.filter({ hasText: "Dario Verdi" }).waitFor();
    assert.equal(await choices.count(), 1);
  });
});
