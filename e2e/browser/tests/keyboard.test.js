// Each screen's main action with the keyboard alone: the control is reached by Tab in focus order
// from the top of the page and used with Enter or typing, never clicked.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { signedInSuite } from "../harness.js";

const ids = { chat: "65b000000000000000000001" };

/** Presses Tab from the top of the page until `target` holds the focus. */
async function tabTo(page, target, what) {
  await page.evaluate(() => {
    document.activeElement?.blur();
    window.getSelection()?.removeAllRanges();
  });
  await target.waitFor();
  for (let presses = 0; presses < 150; presses++) {
    await page.keyboard.press("Tab");
    if (await target.evaluate((element) => element === document.activeElement || element.contains(document.activeElement))) return;
  }
  assert.fail(`${what} is not reached with Tab`);
}

const rows = [
  {
    name: "sends a chat message from the home screen",
    path: "/",
    async act(page) {
      await tabTo(page, page.getByTestId("multimodal-input"), "the composer");
      await page.keyboard.type("ciao dalla tastiera");
      await page.keyboard.press("Enter");
      await page.getByTestId("message-assistant").filter({ hasText: 'Hai scritto: "ciao dalla tastiera"' }).waitFor();
    },
  },
  {
    name: "creates a blank document with a title",
    path: "/inter/editor",
    async act(page) {
      await tabTo(page, page.getByRole("textbox", { name: "Titolo del documento" }), "the title field");
      await page.keyboard.type("Documento da tastiera");
      await tabTo(page, page.getByRole("button", { name: /Blank/ }), "the Blank tile");
      await page.keyboard.press("Enter");
      await page.waitForURL(/\/inter\/editor\/[^/]+$/);
    },
  },
  {
    name: "renames a chat from its header",
    path: `/inter/chat/${ids.chat}`,
    async act(page) {
      await page.getByTestId("chat-title").getByText("Meteo a Roma").waitFor();
      await tabTo(page, page.getByRole("button", { name: "Rinomina" }), "Rinomina");
      await page.keyboard.press("Enter");
      const name = page.getByLabel("Nome della chat");
      await tabTo(page, name, "the name field");
      await page.keyboard.press("Control+A");
      await page.keyboard.type("Rinominata da tastiera");
      await tabTo(page, page.getByRole("button", { name: "Salva nome" }), "Salva nome");
      await page.keyboard.press("Enter");
      await page.getByTestId("chat-title").getByText("Rinominata da tastiera").waitFor();
    },
  },
  {
    name: "creates a folder in documents and collections",
    path: "/dc",
    async act(page) {
      await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
      await tabTo(page, page.getByRole("button", { name: "Create", exact: true }), "Create");
      await page.keyboard.press("Enter");
      const folder = page.getByRole("menuitem", { name: /^Folder/ });
      await folder.waitFor();
      for (let presses = 0; presses < 10 && !(await folder.evaluate((element) => element === document.activeElement)); presses++) await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      await page.getByRole("heading", { name: "Folders (3)" }).waitFor();
    },
  },
  {
    name: "opens a chat from the interactions list",
    path: "/inter",
    async act(page) {
      await tabTo(page, page.getByRole("main").getByRole("link").first(), "the first interaction");
      await page.keyboard.press("Enter");
      await page.waitForURL(/\/inter\/(chat|editor)\/[^/]+$/);
    },
  },
];

describe("main actions with the keyboard alone", () => {
  const suite = signedInSuite();
  for (const row of rows) {
    it(row.name, async () => {
      const page = await suite.at(row.path);
      try {
        await row.act(page);
      } finally {
        await page.context().close();
      }
    });
  }
});
