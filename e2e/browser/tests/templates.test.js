import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, callProcedure, control, launch, openPage, signInToken, withSimulator, until } from "../harness.js";

let browser;
let token;

const procedure = (kind, path, input) => callProcedure(token, kind, path, input);


const step = (count = 1) => control("/pipeline/step", { count });
const pdf = (name) => ({ name, mimeType: "application/pdf", buffer: Buffer.from(`%PDF-1.4 ${name}`) });
const card = (page, name) => page.getByRole("article", { name, exact: true });

/** Builds, through the template editor, a template of three sections whose first prompt mentions two questions. */
async function designTemplate(page, templateId) {
  await page.goto(`${appUrl}/dc/documentemplate/${templateId}`);
  const top = card(page, "Document Guidelines");
  await top.getByPlaceholder("Enter the main document title").fill("Relazione cliente");
  await top.getByRole("button", { name: "Add User Input Field" }).click();
  await top.getByPlaceholder("Enter a question for user input").fill("Cliente");
  for (const [n, name] of ["Introduzione", "Fail budget", "Chiusura"].entries()) {
    await page.getByRole("button", { name: "Add New Section" }).click();
    await card(page, `Section ${n + 1}`).getByPlaceholder("Enter section title").fill(name);
  }
  const first = card(page, "Section 1");
  await first.getByRole("button", { name: "Add User Input Field" }).click();
  await first.getByPlaceholder("Enter a question for user input").fill("Anno");
  await card(page, "Section 3").getByRole("button", { name: "Add Key Point" }).click();
  await card(page, "Section 3").getByPlaceholder("Enter an argument or key point").fill("Rischi");

  const prompt = page.getByRole("textbox", { name: "Section 1 prompt" });
  await prompt.click();
  await page.keyboard.type("Scrivi per @");
  const list = page.getByRole("listbox", { name: "Integrations" });
  assert.deepEqual(await list.getByRole("option").allTextContents(), ["@Anno", "@Cliente"]);
  await page.keyboard.type("zz");
  await list.getByText("No matching integrations").waitFor();
  for (let i = 0; i < 2; i++) await page.keyboard.press("Backspace");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await page.keyboard.type(" dell'anno @an");
  await page.keyboard.press("Enter");
  await prompt.getByText("@@Cliente@@").waitFor();
  await prompt.getByText("@@Anno@@").waitFor();

  await until(async () => {
    const stored = await procedure("query", "docTemplate.get", templateId);
    const section = stored.sectionGroups.find((s) => s.name === "Introduzione");
    return stored.sectionGroups.length === 4 && section?.prompt.includes('"label":"Anno"') && section.prompt.includes('"label":"Cliente"');
  }, "the template saved with its mentions");
}

before(async () => {
  browser = await launch();
  token = await signInToken();
});
beforeEach(() => control("/reset", {}));
after(async () => {
  await control("/config", { pipeline: { manual: false } });
  await browser?.close();
});

describe("document templates", () => {
  it("a template designed with mentions is filled in, fails at a section, resumes, is reopened after finishing while closed, and opens in the editor", async () => {
    const template = await procedure("mutation", "docTemplate.add", { name: "Relazione", desc: "" });
    const page = await openPage(browser, { token });
    await designTemplate(page, template.id);
    const sections = (await procedure("query", "docTemplate.get", template.id)).sectionGroups;
    const mentioned = JSON.parse(sections.find((s) => s.name === "Introduzione").prompt).content[0].content.filter((n) => n.type === "mention");
    const fieldIds = Object.fromEntries(sections.flatMap((s) => s.integration).map((f) => [f.name, f.id]));
    assert.deepEqual(mentioned.map((m) => m.attrs), [
      { id: fieldIds.Cliente, label: "Cliente", mentionSuggestionChar: "@" },
      { id: fieldIds.Anno, label: "Anno", mentionSuggestionChar: "@" },
    ]);

    await control("/config", { pipeline: { manual: true } });
    await page.getByRole("link", { name: "Settings" }).waitFor();
    await page.goto(`${appUrl}/dc/documentemplate/${template.id}/create`);
    await page.getByRole("link", { name: /Blank/ }).click();
    await page.waitForURL(/\/create\/[^/]+$/);
    const generationUrl = page.url();
    await page.getByPlaceholder("Enter your response here...").first().fill("Demo S.r.l.");
    await page.getByRole("checkbox").check();
    await page.getByRole("textbox", { name: "Nome del documento" }).fill("Relazione Demo");
    await page.getByRole("button", { name: "Genera documento" }).click();

    const progress = page.getByRole("status", { name: "Document Generation" });
    await progress.getByText("Connected to server, monitoring progress...").waitFor();
    await step(2);
    await progress.getByText("Section 1 of 3").waitFor();
    await progress.getByText("Working on: Introduzione").waitFor();
    assert.equal(await page.getByRole("button", { name: "Genera documento" }).isDisabled(), true);

    // Leaving and coming back: the appliance sends nothing again, so the screen does not claim
    // the task still runs, and the task's next message takes it back to following it.
    await page.goto(`${appUrl}/dc`);
    await page.goto(generationUrl);
    const unconfirmed = page.getByRole("alert").filter({ hasText: "La generazione non risulta in corso" });
    await unconfirmed.waitFor();
    assert.equal(await page.getByRole("button", { name: "Genera documento" }).isDisabled(), false);
    await step(1);
    const failure = page.getByRole("alert").filter({ hasText: "La generazione si è fermata" });
    await failure.getByText("sezione 2 di 3: Fail budget").waitFor();
    assert.equal(await page.getByPlaceholder("Enter your response here...").first().inputValue(), "Demo S.r.l.");

    await page.reload();
    await failure.getByText("sezione 2 di 3: Fail budget").waitFor();
    await failure.getByRole("button", { name: "Riprendi" }).click();
    await progress.getByText("Connected to server, monitoring progress...").waitFor();
    await step(1);
    await progress.getByText("Ripresa dalla sezione 2...").waitFor();

    // Closed while the rest is written: reopened, nothing stays busy and sending again works.
    await page.goto(`${appUrl}/dc`);
    await step(3);
    await until(async () => (await procedure("query", "editor.getLast")).some((e) => e.name === "Relazione Demo"), "the document written while the screen was closed");
    await page.goto(generationUrl);
    await unconfirmed.waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Nome del documento" }).isDisabled(), false);
    await unconfirmed.getByRole("button", { name: "Riprendi" }).click();
    await progress.getByText("Connected to server, monitoring progress...").waitFor();
    await step(4);
    await progress.getByText("Working on: Chiusura").waitFor();
    await step(1);
    await page.waitForURL(/\/inter\/editor\/[^/]+$/);
    await page.getByRole("heading", { name: "Fail budget" }).waitFor();
    const editorId = page.url().split("/").at(-1);
    const written = (await procedure("query", "editor.get", editorId)).data;
    assert.equal(written.match(/<h2>/g).length, 3);

    const invocation = await procedure("query", "docTemplateInvocation.getInvocation", generationUrl.split("/").at(-1));
    assert.equal(invocation.name, "Relazione Demo");
    assert.deepEqual(invocation.response.map((r) => r.response), ["Demo S.r.l."]);
    assert.deepEqual(invocation.argumentation.map((a) => a.checked), [true]);
  });

  it("sections extracted from uploaded documents are followed across a reload, and a failed extraction keeps the files", async () => {
    const template = await procedure("mutation", "docTemplate.add", { name: "Contratto", desc: "" });
    const page = await openPage(browser, { token });
    await page.goto(`${appUrl}/dc/documentemplate/${template.id}`);
    await card(page, "Document Guidelines").waitFor();
    await control("/config", { pipeline: { manual: true } });

    const panel = page.getByRole("region", { name: "Extract Template from Document" });
    const files = () => panel.getByRole("list", { name: "Chosen documents" }).getByRole("listitem").allTextContents();
    await page.getByRole("button", { name: "Extract from Document" }).click();
    await page.getByRole("button", { name: "Hide Extract UI" }).waitFor();
    await panel.getByTestId("extraction-input").setInputFiles([pdf("uno.pdf"), pdf("due.pdf")]);
    assert.deepEqual(await files(), ["uno.pdf", "due.pdf"]);
    await panel.getByRole("button", { name: "Advanced Options" }).click();
    await panel.getByLabel("Special Instructions").fill("fail on purpose");
    await panel.getByRole("button", { name: "Extract", exact: true }).click();
    await panel.getByText("Starting template extraction...").waitFor();
    await step(3);
    await panel.getByText("Analyzing page 2 of 2...").waitFor();
    await step(1);
    await page.getByText("Extraction failed on page 2").waitFor();
    assert.equal(await panel.getByRole("button", { name: "Extract", exact: true }).isEnabled(), true);
    assert.deepEqual(await files(), ["uno.pdf", "due.pdf"]);

    await panel.getByLabel("Special Instructions").fill("");
    await panel.getByLabel("Extraction Detail").selectOption("detailed");
    await panel.getByRole("button", { name: "Extract", exact: true }).click();
    // Steps one at a time, giving the page a moment to show each message, until `text` shows.
    const stepUntil = async (text, what) => {
      for (let i = 0; i < 30; i++) {
        if (await text.isVisible()) return;
        await step(1);
        await text.waitFor({ timeout: 1000 }).catch(() => undefined);
      }
      throw new Error(`timed out waiting for ${what}`);
    };
    const analysing = panel.getByText(/^Analyzing page [12] of 2\.\.\.$/);
    await stepUntil(analysing, "a page analysed");
    // A reopened editor keeps following the running extraction.
    await page.reload();
    await analysing.waitFor();
    assert.equal(await panel.getByRole("button", { name: "Close" }).isDisabled(), true);
    // An edit the appliance has not saved when the extraction ends is laid over the extracted sections.
    const title = () => card(page, "Document Guidelines").getByPlaceholder("Enter the main document title");
    await withSimulator({ fail: { "docTemplate.save": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "docTemplate.save": null } }, async () => {
      await title().fill("Contratto quadro");
      await stepUntil(page.getByText("Template extracted successfully!"), "the extraction's end");
      await panel.waitFor({ state: "detached" });
      await card(page, "Section 5").getByPlaceholder("Enter section title").waitFor();
    });
    assert.equal(await title().inputValue(), "Contratto quadro");
    assert.equal(await card(page, "Section 1").getByPlaceholder("Enter section title").inputValue(), "Introduzione");
    const stored = async () => {
      const sections = (await procedure("query", "docTemplate.get", template.id)).sectionGroups;
      return [sections.find((s) => s.top).name, ...sections.filter((s) => !s.top).map((s) => s.name)].join();
    };
    await until(async () => (await stored()) === "Contratto quadro,Introduzione,Contesto,Analisi,Proposta,Conclusioni", "the extracted sections and the edit kept by the reopened editor");
  });

  it("template settings keep an edit through a failed save, and a refused deletion leaves the template", async () => {
    const template = await procedure("mutation", "docTemplate.add", { name: "Preventivo", desc: "" });
    const page = await openPage(browser, { token });
    await page.goto(`${appUrl}/dc/documentemplate/${template.id}/settings`);
    const name = page.getByLabel("Name", { exact: true });
    await name.waitFor();
    assert.equal(await name.inputValue(), "Preventivo");
    await name.fill("Preventivo 2027");
    await page.getByLabel("Bio").fill("Per i clienti nuovi");

    await withSimulator({ fail: { "docTemplate.update": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "docTemplate.update": null } }, async () => {
      await page.getByRole("button", { name: "Save" }).click();
      await page.getByText("Not saved: your changes are kept, try again").waitFor();
    });
    assert.equal(await name.inputValue(), "Preventivo 2027");
    await page.getByRole("button", { name: "Save" }).click();
    await until(async () => (await procedure("query", "docTemplate.get", template.id)).name === "Preventivo 2027", "the settings saved");
    assert.equal((await procedure("query", "docTemplate.get", template.id)).bio, "Per i clienti nuovi");

    const confirm = page.getByRole("dialog");
    await withSimulator({ fail: { "docTemplate.delete": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "docTemplate.delete": null } }, async () => {
      await page.getByRole("button", { name: "Delete", exact: true }).click();
      await confirm.getByRole("button", { name: "Delete" }).click();
      await page.getByText("Failed to delete the document template").waitFor();
    });
    assert.match(page.url(), /\/settings$/);
    assert.ok(await procedure("query", "docTemplate.get", template.id));

    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await confirm.getByRole("button", { name: "Cancel" }).click();
    assert.ok(await procedure("query", "docTemplate.get", template.id));
    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await confirm.getByRole("button", { name: "Delete" }).click();
    await page.waitForURL(/\/dc$/);
    assert.equal(await procedure("query", "docTemplate.get", template.id), null);
  });

  it("the template editor opens from a fresh read, keeps prompts with angle brackets, and failures end in a message with a way on", async () => {
    const seeded = "65e000000000000000000001";
    const page = await openPage(browser, { token });
    const heading = () => card(page, "Document Guidelines").getByPlaceholder("Enter the main document title");
    await page.goto(`${appUrl}/dc/documentemplate/${seeded}`);
    await heading().waitFor();
    const prompt = page.getByRole("textbox", { name: "Section 1 prompt" });
    await prompt.click();
    await page.keyboard.press("Control+a");
    await page.keyboard.type("a < b > c");
    await until(async () => (await procedure("query", "docTemplate.get", seeded)).sectionGroups.some((s) => s.prompt.includes("a < b > c")), "the prompt saved");

    // A co-owner's save made while this window still holds the template in its cache.
    await page.goto(`${appUrl}/dc`);
    const stored = (await procedure("query", "docTemplate.get", seeded)).sectionGroups;
    const top = stored.find((s) => s.top);
    await procedure("mutation", "docTemplate.save", { id: seeded, data: stored.map((s) => (s === top ? { ...s, name: "Titolo del collega" } : s)) });
    await page.getByText("Relazione trimestrale").first().click();
    await page.waitForURL(new RegExp(`/dc/documentemplate/${seeded}$`));
    assert.equal(await heading().inputValue(), "Titolo del collega");
    await prompt.getByText("a < b > c", { exact: true }).waitFor();

    // No id for a new section: nothing is added, the user is told, and the next try works.
    const sections = () => page.getByRole("article").count();
    const before = await sections();
    await withSimulator({ fail: { "chat.bsonmutation": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "chat.bsonmutation": null } }, async () => {
      await page.getByRole("button", { name: "Add New Section" }).click();
      await page.locator("[data-sonner-toast]", { hasText: "Could not add the section" }).waitFor();
      assert.equal(await sections(), before);
    });
    await page.getByRole("button", { name: "Add New Section" }).click();
    await until(async () => (await sections()) === before + 1, "the section added on the second try");

    // The generation screen whose identifier cannot be read says so, and "Riprova" opens it.
    const generation = `${appUrl}/dc/documentemplate/${seeded}/create/65f000000000000000000001`;
    await withSimulator({ fail: { "chat.bson": { code: "INTERNAL_SERVER_ERROR" } } }, { fail: { "chat.bson": null } }, async () => {
      await page.goto(generation);
      await page.getByRole("alert").getByText("Impossibile caricare la pagina").waitFor();
    });
    await page.getByRole("button", { name: "Riprova" }).click();
    const upload = page.getByRole("region", { name: "Upload Documents" });
    await upload.waitFor();

    // A context file whose processing request fails ends failed with its bin, and can be replaced.
    const chooser = upload.getByLabel("File per Dati del trimestre");
    await withSimulator({ fail: { "/pdf": { status: 500 } } }, { fail: { "/pdf": null } }, async () => {
      await chooser.setInputFiles(pdf("dati.pdf"));
      await upload.locator('[data-file-state="failed"]').waitFor();
    });
    await until(async () => (await procedure("query", "docTemplateInvocation.getInvocation", "65f000000000000000000001"))?.files.length === 0, "the failed registration withdrawn");
    await upload.getByRole("button", { name: "Rimuovi dati.pdf" }).click();
    await chooser.setInputFiles(pdf("dati2.pdf"));
    await until(async () => (await procedure("query", "docTemplateInvocation.getInvocation", "65f000000000000000000001"))?.files.length === 1, "the replacement registered");
  });
});
