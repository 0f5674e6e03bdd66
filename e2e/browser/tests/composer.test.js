import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, applianceUrl, control, launch, openPage, signInToken, until, withSimulator } from "../harness.js";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

/** A signed-in page on the new chat at "/". */
async function openNewChat(token) {
  const page = await openPage(browser, { token: token ?? (await signInToken()) });
  await page.goto(`${appUrl}/`);
  await page.getByTestId("multimodal-input").waitFor();
  return page;
}

const input = (page) => page.getByTestId("multimodal-input");
const sendButton = (page) => page.getByTestId("send-button");
const tiles = (page, kind) => page.locator(`[data-kind="${kind}"]`);
const documentFile = (name) => ({ name, mimeType: "text/plain", buffer: Buffer.from(`contenuto di ${name}\n`) });
const pngFile = (name) => ({
  name,
  mimeType: "image/png",
  buffer: Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64"),
});

describe("message composer", () => {
  it("keeps a draft and a pending image of a new chat across a reload; Enter with no text keeps the image", async () => {
    const page = await openNewChat();
    await input(page).fill("una bozza da non perdere");
    await page.getByTestId("image-picker").setInputFiles([pngFile("gatto.png")]);
    await tiles(page, "pending").first().waitFor();
    await page.getByText("File gatto.png uploaded successfully").waitFor();

    await page.reload();
    await input(page).waitFor();
    assert.equal(await input(page).inputValue(), "una bozza da non perdere");
    await tiles(page, "pending").first().waitFor();

    await input(page).fill("");
    await input(page).press("Enter");
    await page.waitForTimeout(300);
    assert.equal(await tiles(page, "pending").count(), 1);
    assert.equal(await page.getByTestId("message-user").count(), 0);

    await input(page).fill("descrivi l'immagine");
    await input(page).press("Enter");
    await page.getByTestId("message-user").getByText("descrivi l'immagine").waitFor();
    await page.locator('[data-status="ready"]').waitFor();
    assert.equal(await tiles(page, "pending").count(), 0);
    assert.equal(await input(page).inputValue(), "");
    await page.context().close();
  });

  it("queues three documents, then blocks sending until each one's graph phase has completed", async () => {
    await withSimulator({ delay: { "/api/files/upload": 500 }, pipeline: { manual: true } }, { delay: { "/api/files/upload": null }, pipeline: { manual: false } }, async () => {
      const page = await openNewChat();
      await input(page).fill("riassumi i documenti");
      await page.getByTestId("document-picker").setInputFiles(["uno.txt", "due.txt", "tre.txt"].map(documentFile));

      await tiles(page, "queued").nth(2).waitFor();
      assert.equal(await sendButton(page).getAttribute("aria-label"), "Files are uploading");
      // Each name leaves the queue when its own upload ends, one after the other.
      const seen = [];
      while (true) {
        const queued = await tiles(page, "queued").count();
        if (seen.at(-1) !== queued) seen.push(queued);
        if (queued === 0) break;
        await page.waitForTimeout(50);
      }
      assert.deepEqual(seen, [3, 2, 1, 0]);
      assert.equal(await tiles(page, "pending").count(), 3);

      // The knowledge-base step reports the three temporary collections.
      await page.getByText("📎 Documents available for this conversation:").waitFor();
      await page.waitForFunction(() => document.querySelectorAll('[data-testid="conversation-documents"] button').length === 3);

      await control("/pipeline/step", { count: 1 });
      await page.locator('[data-testid="send-button"][aria-label="Files are still being processed"]').waitFor();
      // uploading, validation, optimization, three pages, colpali, colpali done, graph: still blocked.
      await control("/pipeline/step", { count: 8 });
      await page.waitForTimeout(300);
      assert.equal(await sendButton(page).isDisabled(), true);
      assert.equal(await sendButton(page).getAttribute("aria-label"), "Files are still being processed");

      await control("/pipeline/step", { count: 1 });
      await page.locator('[data-testid="send-button"][aria-label="Send message"]').waitFor();
      await sendButton(page).click();
      await page.getByTestId("message-user").getByText("riassumi i documenti").waitFor();
      assert.equal(await tiles(page, "pending").count(), 0);
      await page.context().close();
    });
  });

  it("a refused document is reported and attaches nothing", async () => {
    await withSimulator({ uploadLimitBytes: 8 }, { uploadLimitBytes: 50 * 1024 * 1024 }, async () => {
      const page = await openNewChat();
      await page.getByTestId("document-picker").setInputFiles([documentFile("grande.txt")]);
      await page.locator("[data-sonner-toast]").getByText(/File too large: grande.txt/).waitFor();
      await page.waitForFunction(() => document.querySelectorAll('[data-kind="queued"]').length === 0);
      assert.equal(await tiles(page, "pending").count(), 0);
      await input(page).fill("ancora qui");
      assert.equal(await sendButton(page).isDisabled(), false);
      await page.context().close();
    });
  });

  it("a tick in Entire chat on a new chat stays although it cannot be saved, and goes with the turn", async () => {
    const page = await openNewChat();
    await page.getByRole("button", { name: "Mention" }).click();
    await page.getByRole("radio", { name: /Entire chat/ }).click();
    const manuali = page.getByRole("menuitemcheckbox", { name: /Manuali/ });
    await manuali.click();
    await page.waitForTimeout(500);
    assert.equal(await manuali.getAttribute("aria-checked"), "true");
    await page.getByText(/1 selected for chat/).waitFor();
    await page.getByRole("button", { name: "Done" }).click();
    await page.getByTestId("context-dot").waitFor();

    await input(page).fill("cerca nei documenti la garanzia");
    await input(page).press("Enter");
    await page.locator('[data-status="ready"]').waitFor();
    await page.getByTestId("message-assistant").last().waitFor();
    await page.context().close();
  });

  it("a user without web search gets no Ricerca Web switch", async () => {
    const token = (await control("/token", { email: "bruno@example.com" })).token;
    const response = await fetch(`${applianceUrl}/api/trpc/user.updateToolSettings`, {
      method: "POST",
      headers: { "content-type": "application/json", "jwt-token": token },
      body: JSON.stringify({ json: { webSearch: false } }),
    });
    assert.equal(response.status, 200, await response.text());

    const page = await openNewChat(token);
    await page.getByRole("button", { name: "Tool settings" }).click();
    await page.getByText("Strumenti Attivi").waitFor();
    // The switches stay disabled until the user's settings have loaded.
    await until(() => page.getByLabel("Meteo").isEnabled(), "the user's tool settings");
    assert.equal(await page.getByLabel("Ricerca Web").count(), 0);
    await page.context().close();
  });
});
