import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, control, launch, openPage, signInToken } from "../harness.js";

// The same appliance under its "localhost" name: the client opens its socket on the address
// itself then, instead of the development port it uses for the built-in default host.
const applianceUrl = process.env.E2E_APPLIANCE_URL.replace("127.0.0.1", "localhost");

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

async function askInNewChat(text) {
  const page = await openPage(browser, { token: await signInToken() });
  await page.addInitScript((address) => localStorage.setItem("boxAddress", address), applianceUrl);
  await page.goto(appUrl);
  const input = page.getByTestId("multimodal-input");
  await input.waitFor();
  await input.fill(text);
  await input.press("Enter");
  return { page, answer: page.getByTestId("message-assistant").last() };
}

async function setReasoning(allowed) {
  const response = await fetch(`${process.env.E2E_APPLIANCE_URL}/api/trpc/user.updateToolSettings`, {
    method: "POST",
    headers: { "content-type": "application/json", "jwt-token": await signInToken() },
    body: JSON.stringify({ json: { addAReasoningStep: allowed } }),
  });
  assert.equal(response.status, 200, await response.text());
}

describe("tool cards of the scripted answers", () => {
  it("weather: the forecast card with highs, lows and the coming hours", async () => {
    const { page, answer } = await askInNewChat("che tempo fa a Roma?");
    const card = answer.getByTestId("weather-card");
    await card.waitFor();
    assert.equal(await card.getAttribute("data-daytime"), "true");
    assert.equal(await card.getByTestId("weather-now").textContent(), "12°C");
    await card.getByText("H:14° L:12°").waitFor();
    assert.deepEqual(await card.getByTestId("weather-hour").allTextContents(), ["10AM12°C", "11AM12°C", "12PM13°C", "1PM14°C", "2PM13°C", "3PM12°C"]);
    await page.context().close();
  });

  it("web search: one preview chip per page", async () => {
    const { page, answer } = await askInNewChat("cerca sul web le notizie");
    await answer.getByText("Ricerca sul web").waitFor();
    await answer.getByText("Find 2 relevant page").click();
    const chip = answer.getByRole("link", { name: "example.com" });
    await chip.waitFor();
    assert.equal(await chip.getAttribute("href"), "https://example.com/articolo");
    await answer.getByRole("link", { name: "example.org" }).waitFor();
    await page.context().close();
  });

  it("fetch: the page's preview and description", async () => {
    const { page, answer } = await askInNewChat("leggi la pagina example.com");
    await answer.getByText("Fetched Content").waitFor();
    await answer.getByText("Example Domain - example.com").click();
    await answer.getByText("Anteprima simulata di https://example.com").waitFor();
    await page.context().close();
  });

  it("calculate: the streamed expression's result", async () => {
    const { page, answer } = await askInNewChat("calcola (12 + 30) * 2");
    await answer.getByText("Calcolato 84").waitFor();
    await page.context().close();
  });

  it("reasoning: both steps with their titles", async () => {
    // The demo user has reasoning switched off; allow it for this test only.
    await setReasoning(true);
    try {
      const { page, answer } = await askInNewChat("ragiona su questo");
      await answer.getByText("Primo passo").waitFor();
      await answer.getByText("Secondo passo").waitFor();
      await page.context().close();
    } finally {
      await setReasoning(false);
    }
  });

  it("document search: the collection's name and its citations on the appliance", async () => {
    const { page, answer } = await askInNewChat("cerca nei documenti l'installazione");
    await answer.getByText("Ricerca nei documenti - Manuali").waitFor();
    await answer.getByText("Find 2 relevant documents").click();
    const cited = answer.getByRole("link", { name: /installazione\.pdf/ });
    assert.ok((await cited.getAttribute("href")).startsWith(`${applianceUrl}/files`));
    await answer.getByRole("link", { name: "https://example.com/manuale.pdf" }).waitFor();
    await page.context().close();
  });

  it("knowledge graph: entities, relationships and passages", async () => {
    const { page, answer } = await askInNewChat("cerca nel grafo");
    await answer.getByText("Knowledge Graph Search - Manuali").waitFor();
    await answer.getByText("Trovati 2 entità, 1 relazioni, 1 testi").click();
    await answer.getByText("organization • Produttore").waitFor();
    await answer.getByText("HA_SEDE_A").waitFor();
    await answer.getByText('"Demo S.r.l. ha sede a Milano."').waitFor();
    await page.context().close();
  });

  it("mail plugin: the confirmation request", async () => {
    const { page, answer } = await askInNewChat("manda una email a Bruno");
    const card = answer.getByTestId("plugin-card");
    await card.getByText("Email confirmation required").waitFor();
    await card.getByText("Send Email").waitFor();
    await card.getByText("bruno@example.com").first().waitFor();
    await card.getByText("Confirm & Send").waitFor();
    await page.context().close();
  });

  it("plugins: a structured result and an error", async () => {
    const { page, answer } = await askInNewChat("usa il plugin github");
    const cards = answer.getByTestId("plugin-card");
    await cards.nth(1).getByText("Error: Issue not found").waitFor();
    await cards.nth(0).getByText("search repositories").waitFor();
    await cards.nth(0).getByText("Show result").click();
    await cards.nth(0).getByText(/"full_name": "demo\/veltrium"/).waitFor();
    await page.context().close();
  });

  it("artifact: follows the generation and opens the document in the editor", async () => {
    const { page, answer } = await askInNewChat("crea un documento sul progetto");
    const card = answer.getByTestId("artifact-card");
    await card.getByText("Documento generato").waitFor();
    await card.getByText(/^Generando: /).waitFor();
    const link = card.getByRole("link", { name: "Apri documento nell'editor" });
    await link.waitFor({ timeout: 30_000 });
    await card.getByText("4 sezioni completate").waitFor();
    const href = await link.getAttribute("href");
    assert.match(href, /\/inter\/editor\/[0-9a-f]+$/);
    const since = (await control("/log")).at(-1)?.seq ?? 0;
    await link.click();
    await page.waitForURL((url) => url.pathname === href);
    await page.waitForTimeout(300);
    const procedures = (await control(`/log?since=${since}`)).flatMap((entry) => entry.procedures ?? []);
    assert.ok(procedures.includes("artifactState.markViewed"), `called: ${procedures}`);
    await page.context().close();
  });
});
