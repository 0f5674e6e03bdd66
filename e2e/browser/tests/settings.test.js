// Graph analysis of a collection, its settings with the synced folder and sharing, and chat settings.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { appUrl, control, controlUrl, procedureCalls, signedInSuite, toast, withSimulator } from "../harness.js";

const CONTRATTI = "65d000000000000000000002";
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==", "base64");

const { at, call } = signedInSuite({ height: 1000 });

describe("graph analysis", () => {
  it("analyses a collection with the pipeline stepped: progress while it runs, then the summary", async () => {
    await withSimulator({ pipeline: { manual: true } }, { pipeline: { manual: false } }, async () => {
      const page = await at(`/dc/vector/${CONTRATTI}`);
      await page.getByText("No files uploaded yet").waitFor();
      const file = join(mkdtempSync(join(tmpdir(), "kb-graph-")), "accordo.txt");
      writeFileSync(file, "Accordo tra le parti.");
      await page.getByTestId("empty-upload-files-input").setInputFiles(file);
      // Steps only move jobs the appliance already has: wait for the upload to land first.
      await page.locator('[data-testid="item-card"][data-name="accordo.txt"]').waitFor();
      await page.getByTestId("upload-summary").waitFor({ state: "detached" });
      await control("/pipeline/step", { count: 10 });
      await page.locator('[data-testid="item-card"][data-name="accordo.txt"][data-state="completed"]').waitFor();

      const card = page.getByTestId("graph-card");
      await card.getByText("Discover entities, relationships, and insights from your documents").waitFor();
      await card.getByRole("button", { name: "Analyze" }).click();

      // The run: the card leaves and the page's progress block follows the analysis.
      await page.getByTestId("file-progress").waitFor();
      await page.getByTestId("graph-panel").waitFor({ state: "detached" });
      await control("/pipeline/step", { count: 6 });
      await page.getByTestId("file-progress").waitFor();
      await control("/pipeline/step", { count: 3 });

      await page.getByTestId("file-progress").waitFor({ state: "detached" });
      await card.getByRole("button", { name: "View Details" }).click();
      const panel = page.getByTestId("graph-panel");
      await panel.getByRole("heading", { name: "Analysis Details (Graph Analysis)" }).waitFor();
      assert.equal(await panel.getByTestId("graph-summary").innerText(), "La raccolta Contratti contiene 1 documenti.");
      assert.equal(await panel.locator("strong").innerText(), "Contratti");
      await panel.getByRole("list", { name: "Top Entities" }).getByText("Demo S.r.l.").waitFor();
      await panel.getByRole("button", { name: "Re-analyze" }).waitFor();
      await panel.getByRole("button", { name: "Close" }).click();
      await card.getByRole("button", { name: "View Details" }).waitFor();
      await page.context().close();
    });
  });
});

describe("knowledge base settings", () => {
  it("keeps every setting across a reload, and a failed save keeps the edit until it saves", async () => {
    const page = await at(`/dc/vector/${CONTRATTI}/settings`);
    await page.getByLabel("Name", { exact: true }).fill("Contratti 2026");
    await page.getByLabel("Description", { exact: true }).fill("Contratti firmati");
    await page.getByLabel("Bio", { exact: true }).fill("Tutti i contratti dell'anno");
    await page.getByTestId("icon-input").setInputFiles({ name: "icona.png", mimeType: "image/png", buffer: PNG });
    await page.getByLabel("Folder to check").fill("/srv/contratti");

    await withSimulator({ fail: { "vector.update": { code: "INTERNAL_SERVER_ERROR", message: "disk full" } } }, { fail: { "vector.update": null } }, async () => {
      await page.getByRole("button", { name: "Save" }).click();
      await toast(page, "Failed to save settings").waitFor();
      await page.getByRole("status").getByText("Not saved: your changes are kept, try again").waitFor();
    });
    assert.equal(await page.getByLabel("Name", { exact: true }).inputValue(), "Contratti 2026");

    // Leaving with unsaved changes asks first.
    await page.getByRole("link", { name: "Back to the knowledge base" }).click();
    const dialog = page.getByRole("dialog", { name: "Unsaved changes" });
    await dialog.getByRole("button", { name: "Stay" }).click();
    assert.match(page.url(), /\/settings$/);

    await page.getByRole("button", { name: "Save" }).click();
    await toast(page, "Settings saved successfully").waitFor();
    await page.getByText("Unsaved changes").waitFor({ state: "detached" });

    await page.reload();
    await page.locator('[data-screen="PageVectorSettings"]').waitFor();
    assert.equal(await page.getByLabel("Name", { exact: true }).inputValue(), "Contratti 2026");
    assert.equal(await page.getByLabel("Description", { exact: true }).inputValue(), "Contratti firmati");
    assert.equal(await page.getByLabel("Bio", { exact: true }).inputValue(), "Tutti i contratti dell'anno");
    assert.equal(await page.getByLabel("Folder to check").inputValue(), "/srv/contratti");
    assert.match(await page.getByRole("button", { name: "Vector DB Icon" }).locator("img").getAttribute("src"), /\/storage\/vectorImage\/65d000000000000000000002(\?sig=[0-9a-f]+)?$/);
    await page.context().close();
  });

  it("checks a sync folder, found and not found, without saving the form", async () => {
    await fetch(`${controlUrl}/log`, { method: "DELETE" });
    const page = await at(`/dc/vector/${CONTRATTI}/settings`);
    await page.getByLabel("Name", { exact: true }).fill("Non salvato");
    const folder = page.getByLabel("Folder to check");
    const message = page.getByTestId("folder-message");
    assert.equal(await message.innerText(), "Insert a valid folder");

    await page.getByRole("button", { name: "Sync folder" }).click();
    await toast(page, "Errore nel sincronizzare la cartella").waitFor();

    await folder.fill("/srv/archivio");
    await page.getByRole("button", { name: "Check folder" }).click();
    await toast(page, "Folder found").waitFor();
    assert.equal(await message.innerText(), "Folder found of 2GB with 37 files");
    await folder.fill("/tmp/nessuna");
    assert.equal(await message.innerText(), "Insert a valid folder");
    await page.getByRole("button", { name: "Check folder" }).click();
    await page.getByTestId("folder-message").getByText("Folder not found").waitFor();
    await page.getByRole("button", { name: "Sync folder" }).click();
    while ((await procedureCalls("vector.syncFolder")) === 0) await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await procedureCalls("vector.update"), 0);
    await page.context().close();
  });

  it("shares the collection and deletes it after a confirmation", async () => {
    const page = await at(`/dc/vector/${CONTRATTI}/settings`);
    await page.getByRole("combobox", { name: "Add a team member" }).fill("Bruno");
    await page.getByRole("option", { name: /Bruno Rossi/ }).click();
    await page.getByRole("list", { name: "Team members with access" }).getByText("Bruno Rossi").waitFor();
    await page.getByLabel("Access for Bruno Rossi").waitFor();

    await page.getByRole("button", { name: "Delete", exact: true }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByRole("button", { name: "Cancel" }).click();
    assert.match(page.url(), /\/settings$/);

    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    await toast(page, "Vector database deleted successfully").waitFor();
    assert.equal(new URL(page.url()).pathname, "/dc");
    await page.context().close();
  });
});

describe("chat settings", () => {
  const chatId = "65b0000000000000000000aa";

  it("creates a custom chat from its settings, gives it a knowledge base seen by the composer, then deletes it", async () => {
    const page = await at(`/inter/chat/${chatId}/settings`);
    await page.getByLabel("Name", { exact: true }).fill("Progetto Alfa");
    await page.getByRole("button", { name: /Contratti/ }).click();
    await page.getByLabel("Assistant Personality").fill("Rispondi in modo formale.");
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByRole("button", { name: "Saved!" }).waitFor();

    await page.getByRole("link", { name: "Back to the chat" }).click();
    await page.getByTestId("chat-title").getByText("Progetto Alfa").waitFor();
    await page.getByRole("button", { name: "Mention" }).click();
    await page.getByText("0 selected for message · 1 selected for chat").waitFor();
    await page.getByRole("radio", { name: /chat/i }).click();
    assert.equal(await page.getByRole("menuitemcheckbox", { name: /Contratti/ }).getAttribute("aria-checked"), "true");
    await page.keyboard.press("Escape");

    await page.getByRole("link", { name: "Chat settings" }).click();
    assert.equal(await page.getByLabel("Assistant Personality").inputValue(), "Rispondi in modo formale.");
    await withSimulator({ fail: { "chat.deleteChat": { code: "INTERNAL_SERVER_ERROR", message: "busy" } } }, { fail: { "chat.deleteChat": null } }, async () => {
      await page.getByRole("button", { name: "DELETE" }).click();
      await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
      await toast(page, "Failed to delete chat").waitFor();
    });
    assert.match(page.url(), /\/settings$/);
    await page.getByRole("button", { name: "DELETE" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    await page.waitForURL(`${appUrl}/inter`);
    await page.getByText("Progetto Alfa").waitFor({ state: "detached" });
    await page.context().close();
  });

  it("a new knowledge base made with unsaved edits asks once, saves the form with it and opens it", async () => {
    const weather = "65b000000000000000000001";
    const before = await call("query", "chat.getChat", weather);
    const page = await at(`/inter/chat/${weather}/settings`);
    await page.getByLabel("Name", { exact: true }).fill("Meteo con manuali");
    await page.getByRole("button", { name: "New vector db" }).click();
    const ask = page.getByRole("dialog", { name: "Unsaved changes" });
    await ask.getByText("Creating a knowledge base saves your changes here, adds the new knowledge base to this chat and opens it.").waitFor();
    await ask.getByRole("button", { name: "Save and create" }).click();
    await page.waitForURL(/\/dc\/vector\/[0-9a-f]{24}\?updateChatReference=/);
    await page.locator('[data-screen="PageVector"]').waitFor();
    assert.equal(await page.getByRole("dialog").count(), 0);
    const created = new URL(page.url()).pathname.split("/").pop();
    const saved = await call("query", "chat.getChat", weather);
    assert.equal(saved.name, "Meteo con manuali");
    assert.deepEqual(saved.vectorId, [...(before.vectorId ?? []), created]);
    await page.context().close();
  });

  it("never sends a creation or a start twice after a failure", async () => {
    const page = await at(`/inter/chat/${chatId}/settings`);
    await fetch(`${controlUrl}/log`, { method: "DELETE" });
    await withSimulator({ fail: { "vector.add": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "vector.add": null } }, async () => {
      await page.getByRole("button", { name: "New vector db" }).click();
      await toast(page, "Failed to create folder").waitFor();
    });
    assert.equal(await procedureCalls("vector.add"), 1);

    await page.goto(`${appUrl}/dc/vector/${CONTRATTI}/settings`);
    await page.getByLabel("Folder to check").fill("/srv/contratti");
    await withSimulator({ fail: { "vector.syncFolder": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "vector.syncFolder": null } }, async () => {
      await page.getByRole("button", { name: "Sync folder" }).click();
      await toast(page, "Could not start the folder synchronisation").waitFor();
    });
    assert.equal(await procedureCalls("vector.syncFolder"), 1);
    await page.context().close();
  });
});
