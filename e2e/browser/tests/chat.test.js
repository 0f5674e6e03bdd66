import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, control, launch, openPage, signInToken, withSimulator } from "../harness.js";

const applianceUrl = process.env.E2E_APPLIANCE_URL;

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

/** A signed-in page on a new chat at "/", ready to type. */
async function openNewChat() {
  const page = await openPage(browser, { token: await signInToken() });
  await page.addInitScript((address) => localStorage.setItem("boxAddress", address), applianceUrl);
  await page.goto(appUrl);
  await page.getByTestId("multimodal-input").waitFor();
  return page;
}

async function send(page, text) {
  await page.getByTestId("multimodal-input").fill(text);
  await page.getByTestId("multimodal-input").press("Enter");
}

const screenStatus = (page) => page.locator("[data-status]").getAttribute("data-status");
const lastAnswer = (page) => page.getByTestId("message-assistant").last();

describe("chat screen", () => {
  it("streams an answer into a new chat, then refreshes the chat record and the recent chats", async () => {
    const page = await openNewChat();
    assert.equal(await page.getByText("Ciao da Veltrium!").count(), 1);
    const since = (await control("/log")).at(-1)?.seq ?? 0;
    await send(page, "continua per favore");
    await page.getByTestId("message-user").getByText("continua per favore").waitFor();
    await lastAnswer(page).getByText("Prima parte, seconda parte nello stesso blocco.").waitFor();
    await page.locator('[data-status="ready"]').waitFor();
    assert.equal(await page.getByText("Ciao da Veltrium!").count(), 0);

    await page.waitForTimeout(300);
    const entries = await control(`/log?since=${since}`);
    const chatAt = entries.findIndex((entry) => entry.path === "/api/ai/chat");
    assert.ok(chatAt >= 0, "the turn was posted");
    assert.equal(entries[chatAt].headers.auth, "jwt-token");
    const after = entries.slice(chatAt + 1).flatMap((entry) => entry.procedures ?? []);
    assert.ok(after.includes("chat.getChat") && after.includes("chat.getLast"), `refreshed: ${after}`);
    await page.context().close();
  });

  it("stops a turn that is still waiting for its answer and keeps the user message", async () => {
    await withSimulator({ delay: { "/api/ai/chat": 3000 } }, { delay: { "/api/ai/chat": null } }, async () => {
      const page = await openNewChat();
      await send(page, "ciao");
      await page.getByTestId("stop-button").click();
      await page.locator('[data-status="ready"]').waitFor();
      await page.waitForTimeout(3500);
      assert.equal(await page.getByTestId("message-user").getByText("ciao").count(), 1);
      assert.equal(await page.getByTestId("message-assistant").count(), 0);
      assert.equal(await screenStatus(page), "ready");
      await page.context().close();
    });
  });

  it("stops a streaming answer and keeps what arrived", async () => {
    const page = await openNewChat();
    await send(page, "rispondi lento");
    await lastAnswer(page).getByText("Questa risposta").waitFor();
    await page.getByTestId("stop-button").click();
    await page.locator('[data-status="ready"]').waitFor();
    const kept = await lastAnswer(page).textContent();
    await page.waitForTimeout(1200);
    assert.equal(await lastAnswer(page).textContent(), kept);
    assert.ok(kept.includes("Questa risposta") && !kept.includes("alla volta"), kept);
    await page.context().close();
  });

  for (const [question, partial, failure] of [
    ["mostra un errore", "Sto elaborando la risposta", "L'appliance ha segnalato un errore: "],
    ["un frame malformato", "Questa risposta si rompe", "La risposta dell'appliance non è leggibile."],
    ["interrompi la connessione", "La connessione cade a metà", "La connessione con l'appliance si è interrotta durante la risposta."],
  ]) {
    it(`"${question}": the chat ends in error with the user message, the partial answer and the failure in plain words`, async () => {
      const page = await openNewChat();
      await send(page, question);
      await page.locator('[data-status="error"]').waitFor();
      assert.equal(await page.getByTestId("message-user").getByText(question).count(), 1);
      assert.equal(await lastAnswer(page).getByText(partial).count(), 1);
      assert.ok((await page.getByTestId("failed-turn").textContent()).startsWith(failure));
      assert.equal(await page.getByRole("button", { name: "Riprova" }).count(), 1);
      await page.context().close();
    });
  }

  it("draws an answer using every frame: reasoning, the tool call and its result, then the text", async () => {
    const page = await openNewChat();
    await send(page, "mostra tutti i frame");
    await page.locator('[data-status="ready"]').waitFor();
    const answer = lastAnswer(page);
    await answer.getByText("Reasoned for a few seconds").waitFor();
    await answer.getByText("Valuto la richiesta passo per passo.", { exact: false }).waitFor();
    await answer.getByText("Calcolato 42").waitFor();
    assert.equal(await answer.locator("strong", { hasText: /^42$/ }).count(), 1);
    await page.context().close();
  });

  it("shows the waiting row only after a second without an answer", async () => {
    await withSimulator({ delay: { "/api/ai/chat": 2500 } }, { delay: { "/api/ai/chat": null } }, async () => {
      const page = await openNewChat();
      // Records in the page when the user message and the waiting row first appear.
      await page.evaluate(() => {
        const seen = (window.__seen = {});
        new MutationObserver(() => {
          for (const id of ["message-user", "thinking-message"]) {
            if (!seen[id] && document.querySelector(`[data-testid="${id}"]`)) seen[id] = performance.now();
          }
        }).observe(document.body, { childList: true, subtree: true });
      });
      await send(page, "ciao");
      await page.getByText("Fammi pensare ...").waitFor();
      const seen = await page.evaluate(() => window.__seen);
      const delay = seen["thinking-message"] - seen["message-user"];
      // Both times are taken when the page's observer runs, which may be a few ms after the change.
      assert.ok(delay >= 950 && delay < 2000, `waiting row after ${delay} ms`);
      await lastAnswer(page).waitFor();
      await page.getByTestId("thinking-message").waitFor({ state: "detached" });
      await page.context().close();
    });
  });

  it("stops following the stream when scrolled up and follows again from the button", async () => {
    await withSimulator({ frameDelayMs: 80 }, { frameDelayMs: 20 }, async () => {
      const page = await openNewChat();
      const list = page.getByTestId("messages");
      const metrics = () => list.evaluate((el) => ({ top: el.scrollTop, height: el.scrollHeight, gap: el.scrollHeight - el.scrollTop - el.clientHeight }));
      await send(page, "scrivi un testo lungo");
      await page.waitForFunction(() => {
        const el = document.querySelector('[data-testid="messages"]');
        return el && el.scrollHeight > el.clientHeight + 400;
      });
      // The list reaches the end within a frame or two of each update.
      const following = () =>
        list.evaluate(
          (el) =>
            new Promise((resolve, reject) => {
              setTimeout(() => reject(new Error("the list did not follow the answer")), 2000);
              const check = () => (el.scrollHeight - el.scrollTop - el.clientHeight <= 10 ? resolve() : requestAnimationFrame(check));
              check();
            }),
        );
      await following();

      const box = await list.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.wheel(0, -300);
      const button = page.getByRole("button", { name: "Scroll to bottom" });
      await button.waitFor();
      const held = await metrics();
      await page.waitForTimeout(800);
      const later = await metrics();
      assert.equal(await screenStatus(page), "streaming");
      assert.ok(later.height > held.height, "the answer kept growing");
      assert.equal(later.top, held.top, "the list stayed where the user left it");

      await button.click();
      await button.waitFor({ state: "detached" });
      await page.waitForTimeout(800);
      const resumed = await metrics();
      assert.equal(await screenStatus(page), "streaming");
      assert.ok(resumed.height > later.height, `the answer kept growing: ${JSON.stringify(resumed)}`);
      await following();
      await page.context().close();
    });
  });

  it("renames a new chat, then opens another one from the header", async () => {
    const page = await openNewChat();
    await page.getByTestId("chat-title").getByText("Nuova chat").waitFor();
    await page.getByRole("button", { name: "Rinomina" }).click();
    await page.getByLabel("Nome della chat").fill("Piano di viaggio");
    await page.getByLabel("Nome della chat").press("Enter");
    await page.getByTestId("chat-title").getByText("Piano di viaggio").waitFor();

    await page.getByRole("button", { name: "Nuova chat" }).click();
    await page.waitForURL(/\/inter\/chat\/[^/]+$/);
    await page.getByTestId("chat-title").getByText("Nuova chat").waitFor();
    await page.getByText("Ciao da Veltrium!").waitFor();
    await page.context().close();
  });
});
