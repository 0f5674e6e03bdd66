import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { appUrl, control, launch, openPage, signInToken, withSimulator } from "../harness.js";

const MANUALI = "65d000000000000000000001";
const CONTRATTI = "65d000000000000000000002";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

/** A folder on disk holding `files` (relative path → content); answers the folder's path. */
function folderTree(name, files) {
  const root = join(mkdtempSync(join(tmpdir(), "kb-tree-")), name);
  for (const [path, content] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), content);
  }
  return root;
}

async function openCollection(id) {
  const page = await openPage(browser, { token: await signInToken() });
  await page.goto(`${appUrl}/dc/vector/${id}`);
  await page.locator('[data-screen="PageVector"]').waitFor();
  return page;
}

const card = (page, name) => page.locator(`[data-testid="item-card"][data-name="${name}"]`);
const badge = (page, name, phase) => card(page, name).locator(`[data-phase="${phase}"]`);

async function waitForState(page, name, state) {
  await page.locator(`[data-testid="item-card"][data-name="${name}"][data-state="${state}"]`).waitFor();
}

describe("knowledge base page", () => {
  it("uploads a folder with sub-folders, keeps its structure, and follows every file through both phases", async () => {
    await withSimulator({ pipeline: { manual: true } }, { pipeline: { manual: false } }, async () => {
      const tree = folderTree("Progetto Ü", {
        "nota uno.txt": "uno",
        "sub/relazione.v2.txt": "due",
        "sub/più giù/profondo.txt": "tre",
        "sub/più giù/.nascosto": "quattro",
      });
      const page = await openCollection(CONTRATTI);
      await page.getByText("No files uploaded yet").waitFor();
      await page.getByTestId("upload-folder-input").setInputFiles(tree);

      // The folder card appears at the root once the files are listed.
      await card(page, "Progetto Ü").waitFor();
      await page.getByTestId("upload-summary").waitFor({ state: "detached" });

      await card(page, "Progetto Ü").getByRole("button").first().click();
      await card(page, "nota uno.txt").waitFor();
      await card(page, "sub").getByRole("button").first().click();
      await card(page, "relazione.v2.txt").waitFor();
      await card(page, "più giù").getByRole("button").first().click();
      await card(page, "profondo.txt").waitFor();
      await card(page, ".nascosto").waitFor();
      assert.equal(await badge(page, "profondo.txt", "Optimizing for Search").getAttribute("data-state"), "pending");

      // uploading, validation, optimization, three pages, image analysis, its end, graph, graph done.
      await control("/pipeline/step", { count: 4 });
      await card(page, "profondo.txt").getByText(/Analyzing • Page 1\/3/).waitFor();
      await control("/pipeline/step", { count: 4 });
      await waitForState(page, "profondo.txt", "completed");
      await control("/pipeline/step", { count: 2 });
      await page.waitForFunction(() => document.querySelectorAll('[data-phase="Processing Knowledge Graph"][data-state="completed"]').length === 2);
      assert.equal(await badge(page, "profondo.txt", "Optimizing for Search").getAttribute("data-state"), "completed");

      const crumbs = page.getByRole("navigation", { name: "Breadcrumb" });
      await crumbs.getByRole("button", { name: "sub" }).click();
      await card(page, "relazione.v2.txt").waitFor();
      await waitForState(page, "relazione.v2.txt", "completed");
      await crumbs.getByRole("button", { name: "Contratti" }).click();
      await card(page, "Progetto Ü").waitFor();
      assert.equal(await crumbs.count(), 0);
      await page.context().close();
    });
  });

  it("a refused file stays listed with its error and uploads on retry; a dropped socket mid-run loses nothing", async () => {
    await withSimulator({ pipeline: { manual: true }, uploadLimitBytes: 64 }, { pipeline: { manual: false }, uploadLimitBytes: 50 * 1024 * 1024 }, async () => {
      const since = (await control("/log")).at(-1)?.seq ?? 0;
      const page = await openCollection(CONTRATTI);
      const files = ["a.txt", "b.txt", "c.txt", "grande.txt", "e.txt"].map((name) => ({
        name,
        mimeType: "text/plain",
        buffer: Buffer.from(name === "grande.txt" ? "x".repeat(500) : `testo ${name}`),
      }));
      await page.getByTestId("upload-files-input").setInputFiles(files);
      const refused = card(page, "grande.txt");
      await refused.getByTestId("upload-error").getByText(/Upload failed: 413 .*File too large/).waitFor();
      await card(page, "e.txt").waitFor();
      await page.getByTestId("upload-summary").getByText("4 of 5 uploaded").waitFor();

      await control("/pipeline/step", { count: 3 });
      await control("/sockets/drop", {});
      await control("/pipeline/step", { count: 5 });
      // After the reconnection the listing is the truth again.
      await waitForState(page, "a.txt", "completed");

      await control("/config", { uploadLimitBytes: 50 * 1024 * 1024 });
      const retry = refused.getByRole("button", { name: "Retry" });
      await retry.dblclick();
      await card(page, "grande.txt").and(page.locator('[data-state="queued"]')).waitFor();
      await page.getByTestId("upload-summary").waitFor({ state: "detached" });
      const uploads = (await control(`/log?since=${since}`)).filter((entry) => entry.path === "/api/upload");
      assert.equal(uploads.filter((entry) => entry.status === 200).length, 5);
      assert.equal(await page.locator('[data-testid="upload-error"]').count(), 0);
      await page.context().close();
    });
  });

  it("renames the collection in place, and restores the name when the appliance refuses", async () => {
    const page = await openCollection(MANUALI);
    const name = page.getByTestId("collection-name");
    await name.hover();
    await page.getByRole("button", { name: "Edit name" }).click();
    const field = page.getByRole("textbox", { name: "Collection name" });
    await field.fill("  Manuali tecnici  ");
    await field.press("Enter");
    await page.getByText("Folder name updated successfully").waitFor();
    assert.equal(await name.textContent(), "Manuali tecnici");

    await withSimulator({ fail: { "vector.update": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "vector.update": null } }, async () => {
      await name.hover();
      await page.getByRole("button", { name: "Edit name" }).click();
      await field.fill("Nome rifiutato");
      await field.press("Enter");
      await page.getByText("Failed to update folder name").waitFor();
      await page.waitForFunction(() => document.querySelector('[data-testid="collection-name"]')?.textContent === "Manuali tecnici");
    });
    await page.reload();
    await page.getByTestId("collection-name").getByText("Manuali tecnici").waitFor();
    await page.context().close();
  });

  it("opens a sub-folder and comes back through the breadcrumb; search filters the cards", async () => {
    const page = await openCollection(MANUALI);
    await card(page, "archivio").getByRole("button").first().click();
    await card(page, "2019.pdf").waitFor();
    const crumbs = page.getByRole("navigation", { name: "Breadcrumb" });
    await crumbs.getByRole("button", { name: "archivio" }).waitFor();
    await crumbs.getByRole("button").first().click();
    await card(page, "installazione.pdf").waitFor();

    await page.getByRole("searchbox", { name: "Cerca un file" }).fill("PDF");
    await page.getByTestId("file-count").getByText(/files \(filtered from 13\)/).waitFor();
    assert.equal(await card(page, "schema.png").count(), 0);
    await page.context().close();
  });

  it("keeps the header, search and breadcrumb while a folder not seen yet loads; only the file area waits", async () => {
    const page = await openCollection(MANUALI);
    await withSimulator({ delay: { "vector.getFolderAndFile": 2000 } }, { delay: { "vector.getFolderAndFile": null } }, async () => {
      await card(page, "archivio").getByRole("button").first().click();
      await page.getByTestId("file-count").getByText("0 files").waitFor();
      assert.equal(await page.getByTestId("vector-loading").count(), 0);
      await page.getByTestId("collection-name").waitFor();
      await page.getByRole("searchbox", { name: "Cerca un file" }).waitFor();
      await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("button", { name: "archivio" }).waitFor();
      await card(page, "2019.pdf").waitFor();
    });
    await page.context().close();
  });

  it("an unknown collection shows the not-found screen", async () => {
    const page = await openPage(browser, { token: await signInToken() });
    await page.goto(`${appUrl}/dc/vector/65d0000000000000000000ff`);
    await page.getByText("Vector non esistente o permessi mancanti per visualizzarlo").waitFor();
    await page.context().close();
  });
});
