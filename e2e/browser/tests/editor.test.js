import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, callProcedure, control, launch, openPage, signInToken, toast, withSimulator, until } from "../harness.js";

let browser;
let token;

const procedure = (kind, path, input) => callProcedure(token, kind, path, input);

const storedBody = async (id) => (await procedure("query", "editor.get", id)).data;


const surface = (page) => page.getByRole("textbox", { name: "Main content area, start typing to enter text." });
const saveStatus = (page, status) => page.locator(`[data-save-status="${status}"]`).waitFor();

async function openDocument(name, data = "<p>uno due tre</p>") {
  const created = await procedure("mutation", "editor.createBlank", { title: name });
  if (data) await procedure("mutation", "editor.update", { id: created.id, data });
  const page = await openPage(browser, { token });
  await page.goto(`${appUrl}/inter/editor/${created.id}`);
  await surface(page).waitFor();
  return { page, id: created.id };
}

/** Selects the first `word` in the page as a user's drag would; answers the selection's centre. */
async function selectWord(page, word) {
  await surface(page).focus();
  const centre = await page.evaluate((wanted) => {
    const walker = document.createTreeWalker(document.querySelector(".document-page"), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.textContent.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + wanted.length);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      const box = range.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }
    throw new Error(`no ${wanted} in the page`);
  }, word);
  await page.waitForFunction((wanted) => String(getSelection()) === wanted, word);
  return centre;
}

before(async () => {
  browser = await launch();
  token = await signInToken();
});
beforeEach(() => control("/reset", {}));
after(() => browser?.close());

describe("document editor", () => {
  it("a document created from the sidebar is typed, formatted, saved and found again after a reload", async () => {
    const page = await openPage(browser, { token });
    await page.goto(appUrl);
    await page.getByRole("button", { name: "Toggle Sidebar" }).first().click();
    await page.getByRole("button", { name: "Crea interazione" }).click();
    await page.getByRole("menuitem", { name: "Nuovo editor" }).click();
    await page.waitForURL(/\/inter\/editor$/);
    const title = page.getByRole("textbox", { name: "Titolo del documento" });
    await title.fill("Verbale di prova");
    await page.getByRole("button", { name: /Blank/ }).click();
    await page.waitForURL(/\/inter\/editor\/[^/]+$/);
    const id = page.url().split("/").at(-1);

    await surface(page).click();
    await page.keyboard.type("Prima riga ");
    await page.keyboard.press("Control+b");
    await page.keyboard.type("in grassetto");
    await page.keyboard.press("Control+b");
    await page.keyboard.press("Enter");
    await page.getByRole("button", { name: /Block type/ }).click();
    await page.getByRole("menuitem", { name: "Heading 2" }).click();
    // The editor takes focus back on the next frame, as a user would see it.
    await page.getByRole("button", { name: "Block type: Heading 2" }).waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("contenteditable") === "true");
    await page.keyboard.type("Titolo");
    await saveStatus(page, "saved");
    await until(async () => (await storedBody(id))?.includes("<h2>Titolo</h2>"), "the save");
    assert.match(await storedBody(id), /<p>Prima riga <strong>in grassetto<\/strong><\/p><h2>Titolo<\/h2>/);

    await page.reload();
    await surface(page).locator("strong", { hasText: "in grassetto" }).waitFor();
    assert.equal(await page.getByText("Verbale di prova").first().isVisible(), true);
  });

  it("failing saves keep the edit through a reload and land once the appliance answers again", async () => {
    const { page, id } = await openDocument("Salvataggi difficili");
    await withSimulator({ fail: { "editor.update": { status: 500, message: "Disco pieno" } } }, { fail: { "editor.update": null } }, async () => {
      await surface(page).click();
      await page.keyboard.press("End");
      await page.keyboard.type(" quattro");
      await saveStatus(page, "error");
      assert.match(await page.locator('[data-save-status="error"]').getAttribute("title"), /clicca per riprovare/);
      await page.reload();
      await surface(page).getByText("uno due tre quattro").waitFor();
      assert.equal(await storedBody(id), "<p>uno due tre</p>");
    });
    await until(async () => (await storedBody(id)) === "<p>uno due tre quattro</p>", "the retried save");
    await saveStatus(page, "idle");
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), `editor-draft-${id}`), null);
  });

  it("the copilot rewrites a selected word in place and writes at the cursor", async () => {
    const { page, id } = await openDocument("Copilota");
    await selectWord(page, "due");
    await page.getByRole("button", { name: "AI", exact: true }).click();
    await page.getByRole("menuitem", { name: "Semplifica" }).click();
    await surface(page).getByText("uno due (migliorato) tre").waitFor();

    await surface(page).click();
    await page.keyboard.press("Control+End");
    await page.keyboard.press("Enter");
    await until(async () => page.getByRole("button", { name: "AI", exact: true }).isEnabled(), "the AI button's cool-down");
    await page.getByRole("button", { name: "AI", exact: true }).click();
    await page.getByRole("menuitem", { name: "Prompt personalizzato..." }).click();
    await page.getByPlaceholder("Es: Scrivi un paragrafo su...").fill("Scrivi un saluto");
    await page.getByRole("button", { name: "Genera" }).click();
    await surface(page).getByText("Testo generato per: Scrivi un saluto").waitFor();
    await until(async () => (await storedBody(id))?.includes("Testo generato per: Scrivi un saluto"), "the save");

    await page.keyboard.press("Control+z");
    await until(async () => !(await surface(page).innerText()).includes("Testo generato"), "one undo step");
  });

  it("a copilot answer stopped midway leaves what arrived; one cut by the network puts the selection back and says so", async () => {
    const { page } = await openDocument("Interrotto", "<p>uno</p>");
    await withSimulator({ frameDelayMs: 400 }, { frameDelayMs: 20 }, async () => {
      await surface(page).click();
      await page.keyboard.press("End");
      await page.getByRole("button", { name: "AI", exact: true }).click();
      await page.getByRole("menuitem", { name: "Prompt personalizzato..." }).click();
      await page.getByPlaceholder("Es: Scrivi un paragrafo su...").fill("una frase lunga da interrompere");
      await page.getByRole("button", { name: "Genera" }).click();
      await surface(page).getByText("unoTesto").waitFor();
      await page.getByRole("button", { name: "Interrompi AI" }).click();
      await page.getByRole("button", { name: "Interrompi AI" }).waitFor({ state: "detached" });
    });
    const stopped = await surface(page).innerText();
    assert.match(stopped, /^unoTesto /);
    assert.doesNotMatch(stopped, /•••|interrompere/);

    await withSimulator({ streamBreak: "drop" }, { streamBreak: "none" }, async () => {
      const at = await selectWord(page, "unoTesto");
      await page.mouse.click(at.x, at.y, { button: "right" });
      await page.getByRole("menu", { name: "AI Assistant" }).getByRole("menuitem", { name: "Rendi più lungo" }).click();
      await toast(page, "Generazione AI non riuscita").waitFor();
    });
    // Two pieces arrived before the connection was cut: a broken answer, so the selection comes back.
    assert.equal(await surface(page).innerText(), stopped);
  });

  it("pasted hostile HTML is stripped to what a document may hold", async () => {
    const { page, id } = await openDocument("Incolla", "<p>inizio</p>");
    await surface(page).click();
    await page.keyboard.press("End");
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData(
        "text/html",
        '<p>sicuro <b>grassetto</b><img src="x" onerror="window.__pwned=1"><a href="javascript:window.__pwned=2">link</a></p><script>window.__pwned=3</script><iframe src="https://example.invalid"></iframe>',
      );
      document.querySelector(".document-page").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await surface(page).locator("strong", { hasText: "grassetto" }).waitFor();
    const html = await surface(page).innerHTML();
    assert.doesNotMatch(html, /onerror|javascript:|<script|<iframe/i);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await until(async () => (await storedBody(id))?.includes("grassetto"), "the save");
    assert.doesNotMatch(await storedBody(id), /onerror|javascript:|script|iframe/i);
  });
});

describe("document settings", () => {
  it("renames, binds a model and deletes", async () => {
    const created = await procedure("mutation", "editor.createBlank", { title: "Da impostare" });
    const page = await openPage(browser, { token });
    await page.goto(`${appUrl}/inter/editor/${created.id}/settings`);
    const name = page.getByLabel("Name", { exact: true });
    await until(async () => (await name.inputValue()) === "Da impostare", "the record's name");
    await name.fill("Rinominato");
    await page.getByRole("button", { name: /Veloce/ }).click();
    await page.getByRole("button", { name: "Save" }).click();
    await until(async () => (await procedure("query", "editor.get", created.id)).name === "Rinominato", "the rename");
    assert.equal((await procedure("query", "editor.get", created.id)).modelId, "veloce");

    await page.getByRole("button", { name: "DELETE" }).click();
    await page.waitForURL(`${appUrl}/`);
    assert.equal(await procedure("query", "editor.get", created.id), null);
  });
});
