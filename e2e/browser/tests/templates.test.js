import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, callProcedure, control, launch, openPage, signInToken } from "../harness.js";

let browser;
let token;

const procedure = (kind, path, input) => callProcedure(token, kind, path, input);

async function until(check, what) {
  for (let i = 0; i < 150; i++) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

const step = (count = 1) => control("/pipeline/step", { count });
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
  it("a template designed with mentions is filled in, fails at a section, resumes and opens in the editor", async () => {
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

    // Leaving and coming back shows where the generation stands.
    await page.goto(`${appUrl}/dc`);
    await page.goto(generationUrl);
    await progress.getByText("Working on: Introduzione").waitFor();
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
    await step(2);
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
});
