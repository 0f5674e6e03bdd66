import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, control, signedInSuite } from "../harness.js";

const { open: signedIn, call } = signedInSuite({ width: 1280, height: 800 });
const mutate = (path, input) => call("mutation", path, input);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Two chats and two documents newer than the demo data's two of each, interleaved. */
async function seedRecent() {
  const made = [];
  for (const [kind, name] of [
    ["chat", "Chat di prova uno"],
    ["editor", "Documento di prova uno"],
    ["chat", "Chat di prova due"],
    ["editor", "Documento di prova due"],
  ]) {
    const record =
      kind === "chat"
        ? await mutate("chat.createCustomChat", { id: `e2eshell${made.length}`, name })
        : await mutate("editor.createBlank", { title: name });
    made.push({ kind, id: record.id, name });
    await pause(15);
  }
  return made;
}

const sidebar = (page) => page.getByRole("navigation", { name: "Sidebar" });

async function openSidebar(page) {
  await page.getByRole("button", { name: "Toggle Sidebar" }).first().waitFor();
  await page.keyboard.press("Control+b");
  await page.locator('nav[aria-label="Sidebar"][data-state="expanded"]').waitFor();
}

const recentLinks = (page) => sidebar(page).locator("ul > li > a");

describe("navigation shell", () => {
  it("lists the six most recent of four chats and four documents, newest first, then More", async () => {
    const made = await seedRecent();
    const page = await signedIn();
    await page.goto(appUrl);
    await openSidebar(page);
    const links = recentLinks(page);
    await links.nth(6).waitFor();
    const rows = await links.evaluateAll((anchors) => anchors.map((a) => [a.getAttribute("href"), a.textContent]));
    const expected = [
      ...made.reverse().map(({ kind, id, name }) => [`/inter/${kind}/${id}`, name]),
      ["/inter/chat/65b000000000000000000002", "Riassunto del manuale"],
      ["/inter/chat/65b000000000000000000001", "Meteo a Roma"],
    ];
    // Names over 20 characters are shown twice, for the hover scroll.
    const shown = expected.map(([href, name]) => [href, name.length > 20 ? name + name : name]);
    assert.deepEqual(rows, [...shown, ["/inter", "More"]]);

    // Only the long name scrolls, and only under the pointer.
    const animation = (name) =>
      sidebar(page)
        .locator("li", { hasText: name })
        .locator("span span")
        .first()
        .evaluate((copy) => getComputedStyle(copy).animationName);
    const long = "Documento di prova uno";
    assert.equal(await animation(long), "none");
    await sidebar(page).locator("li", { hasText: long }).hover();
    assert.equal(await animation(long), "shell-marquee");
    await sidebar(page).locator("li", { hasText: "Chat di prova uno" }).hover();
    assert.equal(await animation(long), "none");
    await page.context().close();
  });

  it("leaves the open chat for / before the server answers its deletion", async () => {
    const chatId = "65b000000000000000000001";
    await control("/config", { delay: { "chat.deleteChat": 1500 } });
    try {
      const page = await signedIn();
      await page.goto(`${appUrl}/inter/chat/${chatId}`);
      await openSidebar(page);
      const row = sidebar(page).locator("li", { has: page.locator(`a[href="/inter/chat/${chatId}"]`) });
      await row.hover();
      await row.getByRole("button", { name: "More" }).click();
      await page.waitForURL(`${appUrl}/`);
      // The server is still holding the answer: the row stays, with its spinner.
      await row.getByRole("status").waitFor();
      assert.equal(await row.count(), 1);
      await row.waitFor({ state: "detached", timeout: 10_000 });
      assert.equal(new URL(page.url()).pathname, "/");
      await page.context().close();
    } finally {
      await control("/config", { delay: { "chat.deleteChat": null } });
    }
  });

  it("toggles the sidebar with Control+B, and opens the drawer at 767 px", async () => {
    const page = await signedIn();
    await page.goto(`${appUrl}/userpage`);
    const column = page.locator('nav[aria-label="Sidebar"]');
    await page.getByRole("button", { name: "Toggle Sidebar" }).first().waitFor();
    assert.equal(await column.getAttribute("data-state"), "collapsed");
    await page.keyboard.press("Control+b");
    await page.locator('nav[aria-label="Sidebar"][data-state="expanded"]').waitFor();
    await page.keyboard.press("Control+b");
    await page.locator('nav[aria-label="Sidebar"][data-state="collapsed"]').waitFor();

    await page.setViewportSize({ width: 767, height: 800 });
    // The narrow layout has taken over once the column is gone; a key pressed before would toggle the column.
    await column.waitFor({ state: "detached" });
    await page.keyboard.press("Control+b");
    const drawer = page.getByRole("dialog", { name: "Sidebar" });
    await drawer.waitFor();
    assert.equal(await drawer.getAttribute("aria-describedby").then((id) => page.locator(`[id="${id}"]`).textContent()), "Displays the mobile sidebar.");
    await drawer.getByRole("link", { name: "Strumenti" }).waitFor();
    await page.keyboard.press("Control+b");
    await drawer.waitFor({ state: "detached" });
    await page.context().close();
  });

  it("shows the user's initials and plan without a picture, and opens a new chat from the menu", async () => {
    const page = await signedIn();
    await page.goto(appUrl);
    await openSidebar(page);
    await sidebar(page).getByText("Ada Demo").waitFor();
    assert.equal(await sidebar(page).getByTestId("team-initials").textContent(), "AD");
    assert.equal(await sidebar(page).getByText("Personal").count(), 1);
    await sidebar(page).getByRole("button", { name: "Crea interazione" }).click();
    await page.getByRole("menuitem", { name: "Nuova chat" }).click();
    await page.waitForURL(/\/inter\/chat\/[0-9a-f]{24}$/);
    await page.context().close();
  });
});
