// The editor's copilot under pressure: two commands streaming at once, and a failure while a
// command holds a rich selection.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { documentSurface, selectInDocument } from "../documentPage.js";
import { appUrl, signedInSuite, toast, withSimulator, until } from "../harness.js";

const suite = signedInSuite();

const storedBody = async (id) => (await suite.call("query", "editor.get", id)).data;


async function openDocument(name, data) {
  const created = await suite.call("mutation", "editor.createBlank", { title: name });
  await suite.call("mutation", "editor.update", { id: created.id, data });
  const page = await suite.at(`/inter/editor/${created.id}`);
  await documentSurface(page).waitFor();
  return { page, id: created.id };
}

async function fromContextMenu(page, at, label) {
  await page.mouse.click(at.x, at.y, { button: "right" });
  await page.getByRole("menu", { name: "AI Assistant" }).getByRole("menuitem", { name: label }).click();
}

describe("copilot", () => {
  it("two commands streaming at once each write only in place of their own selection, and each is one undo step", async () => {
    const { page, id } = await openDocument("Due comandi", "<p>alfa beta gamma</p><p>delta epsilon</p>");
    const paragraphs = () => documentSurface(page).locator("p").allTextContents();
    await withSimulator({ frameDelayMs: 400 }, { frameDelayMs: 20 }, async () => {
      await fromContextMenu(page, await selectInDocument(page, "beta gamma"), "Rendi più lungo");
      await documentSurface(page).getByText("Inoltre").waitFor();
      // The user writes while the first answer streams.
      await page.keyboard.press("Control+End");
      await page.keyboard.type(" fine");
      // The first answer is still growing in front of the second one.
      await selectInDocument(page, "delta");
      await page.getByRole("button", { name: "AI", exact: true }).click();
      await page.getByRole("menuitem", { name: "Semplifica" }).click();
      await until(async () => (await documentSurface(page).innerText()).includes("aggiuntivi.") && (await documentSurface(page).innerText()).includes("(migliorato)"), "both answers", 200);
      await page.getByRole("button", { name: "Interrompi AI" }).waitFor({ state: "detached" });
    });
    assert.deepEqual(await paragraphs(), ["alfa beta gamma Inoltre, ecco alcuni dettagli ed esempi aggiuntivi.", "delta (migliorato) epsilon fine"]);
    await until(async () => (await storedBody(id)).includes("(migliorato)") && (await storedBody(id)).includes("aggiuntivi."), "the save", 200);
    assert.equal(await storedBody(id), "<p>alfa beta gamma Inoltre, ecco alcuni dettagli ed esempi aggiuntivi.</p><p>delta (migliorato) epsilon fine</p>");

    // Undo: the command that ended last, then the other one, then the user's words, each whole.
    const undo = page.getByRole("button", { name: "Undo (Ctrl+Z)" });
    for (const expected of [
      ["alfa beta gamma", "delta (migliorato) epsilon fine"],
      ["alfa beta gamma", "delta epsilon fine"],
      ["alfa beta gamma", "delta epsilon"],
    ]) {
      await page.keyboard.press("Control+z");
      assert.deepEqual(await paragraphs(), expected);
    }
    assert.equal(await undo.isDisabled(), true);
    await page.keyboard.press("Control+Shift+z");
    await page.keyboard.press("Control+Shift+z");
    assert.deepEqual(await paragraphs(), ["alfa beta gamma", "delta (migliorato) epsilon fine"]);
  });

  it("a failure while a command holds a rich selection puts it back exactly, says why, and no save stores the placeholder", async () => {
    const rich =
      '<p>prima <strong>grassetto</strong> e <a target="_blank" rel="noopener noreferrer" href="https://esempio.it">collegamento</a> poi</p>' +
      '<table><tbody><tr><th><p>h1</p></th><th><p>h2</p></th></tr><tr><td><p>c1</p></td><td><p>c2 <img src="/logo.png"></p></td></tr></tbody></table><p>dopo</p>';
    const { page, id } = await openDocument("Selezione ricca", rich);
    await page.locator('[data-save-status="saved"]').waitFor();
    const opened = await storedBody(id);
    assert.match(opened, /<strong>grassetto<\/strong>.*href="https:\/\/esempio.it".*<table.*<img src="\/logo.png"/);
    const path = "/api/ai/copilot";
    await withSimulator({ delay: { [path]: 6000 }, fail: { [path]: { status: 500 } } }, { delay: { [path]: null }, fail: { [path]: null } }, async () => {
      await fromContextMenu(page, await selectInDocument(page, "grassetto", "c2"), "Migliora testo");
      await documentSurface(page).getByText("•••").waitFor();
      await page.keyboard.press("Control+End");
      await page.keyboard.type(" scritto");
      // Saved while the command still waits for its answer: the selection as it was, the new words too.
      await until(async () => (await storedBody(id)).includes("dopo scritto"), "a save during the command", 200);
      const during = await storedBody(id);
      assert.doesNotMatch(during, /•••/);
      assert.equal(during, opened.replace("dopo</p>", "dopo scritto</p>"));
      await toast(page, "Generazione AI non riuscita (AI generation failed: 500)").waitFor();
    });
    assert.doesNotMatch(await documentSurface(page).innerText(), /•••/);
    await documentSurface(page).locator("strong", { hasText: "grassetto" }).waitFor();
    await documentSurface(page).locator('table img[src="/logo.png"]').waitFor();
    await page.keyboard.type("!");
    await until(async () => (await storedBody(id)).includes("scritto!"), "the next save", 200);
    assert.equal(await storedBody(id), opened.replace("dopo</p>", "dopo scritto!</p>"));
  });
});
