// Every screen, signed out and signed in, checked with axe against WCAG 2.1 A and AA: no serious or
// critical finding may remain.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { appUrl, launch, openPage } from "../harness.js";
import { signedInSuite } from "../harness.js";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

const ids = {
  chat: "65b000000000000000000001",
  editor: "65c000000000000000000001",
  collection: "65d000000000000000000001",
  template: "65e000000000000000000001",
  invocation: "65f000000000000000000001",
  plugin: "660000000000000000000001",
};

/** Serious and critical findings on the page as it stands, one line each. */
async function findings(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate((values) => globalThis.axe.run(document, { runOnly: { type: "tag", values } }), tags);
  return result.violations
    .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
    .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(" ")} (${node.failureSummary?.split("\n")[1]?.trim() ?? ""})`));
}

/**
 * The screen has drawn what it shows: no placeholder is still waiting for its data, and no element is
 * half-way through a fade (axe would measure the contrast of a colour still blending in).
 */
async function settled(page) {
  await page.waitForLoadState("networkidle");
  await page.waitForFunction(() => !document.querySelector('[aria-busy="true"]'), null, { timeout: 10_000 }).catch(() => undefined);
  await page.waitForFunction(() => {
    const fading = (animation) => animation.playState === "running" && animation.effect?.getTiming().iterations !== Infinity;
    if (document.getAnimations().some(fading)) return false;
    return [...document.querySelectorAll("[style*=opacity]")].every((element) => ["0", "1"].includes(getComputedStyle(element).opacity));
  }, null, { timeout: 10_000 });
}

const screens = [
  ["chat home", "/"],
  ["interactions", "/inter"],
  ["chat", `/inter/chat/${ids.chat}`],
  ["chat settings", `/inter/chat/${ids.chat}/settings`],
  ["new document", "/inter/editor"],
  ["document editor", `/inter/editor/${ids.editor}`],
  ["document settings", `/inter/editor/${ids.editor}/settings`],
  ["documents and collections", "/dc"],
  ["template editor", `/dc/documentemplate/${ids.template}`],
  ["template settings", `/dc/documentemplate/${ids.template}/settings`],
  ["new generation", `/dc/documentemplate/${ids.template}/create`],
  ["generation", `/dc/documentemplate/${ids.template}/create/${ids.invocation}`],
  ["tools", "/dc/plugins"],
  ["tool", `/dc/plugin/${ids.plugin}`],
  ["knowledge base", `/dc/vector/${ids.collection}`],
  ["knowledge base settings", `/dc/vector/${ids.collection}/settings`],
  ["user settings", "/userpage"],
];

// Menus, popovers and dialogs: checked while open, closed with Escape, focus back on what opened them.
const overlays = [
  ["an interaction's actions menu", "/inter", (page) => page.getByRole("button", { name: /^Azioni per / }).first()],
  ["the expanded sidebar's Crea interazione menu", "/inter", (page) => page.getByRole("button", { name: "Crea interazione" }), expandSidebar],
  ["the composer's tool settings", `/inter/chat/${ids.chat}`, (page) => page.getByRole("button", { name: "Tool settings" })],
  ["the composer's mention picker", `/inter/chat/${ids.chat}`, (page) => page.getByRole("button", { name: "Mention" })],
  ["the Create menu of documents and collections", "/dc", (page) => page.getByRole("button", { name: "Create" })],
  ["the knowledge base's upload choices", `/dc/vector/${ids.collection}`, (page) => page.getByTestId("upload-button")],
  ["the knowledge base's delete confirmation", `/dc/vector/${ids.collection}/settings`, (page) => page.getByRole("button", { name: /^Delete/ }).first()],
];
async function expandSidebar(page) {
  await page.getByRole("button", { name: "Toggle Sidebar" }).first().click();
  await page.locator('nav[aria-label="Sidebar"][data-state="expanded"]').waitFor();
}

const overlay = (page) => page.locator('[role="menu"], [role="dialog"], [role="alertdialog"], [data-radix-popper-content-wrapper]').first();

describe("accessibility", () => {
  const suite = signedInSuite();

  it("the sign-in screen", async () => {
    const browser = await launch();
    try {
      const page = await openPage(browser);
      await page.goto(appUrl);
      await page.getByRole("button").first().waitFor();
      await settled(page);
      assert.deepEqual(await findings(page), []);
    } finally {
      await browser.close();
    }
  });

  for (const [name, path] of screens) {
    it(name, async () => {
      const page = await suite.at(path);
      try {
        await settled(page);
        assert.deepEqual(await findings(page), []);
      } finally {
        await page.context().close();
      }
    });
  }

  for (const [name, path, trigger, prepare] of overlays) {
    it(name, async () => {
      const page = await suite.at(path);
      try {
        await settled(page);
        await prepare?.(page);
        await trigger(page).evaluate((element) => (globalThis.overlayOpener = element));
        await trigger(page).click();
        await overlay(page).waitFor();
        assert.deepEqual(await findings(page), []);
        await page.keyboard.press("Escape");
        await overlay(page).waitFor({ state: "detached" });
        // Focus comes back a task after the overlay has gone.
        await page.waitForFunction(() => globalThis.overlayOpener === document.activeElement, null, { timeout: 5_000 }).catch(() => undefined);
        const focus = await trigger(page).evaluate((element) => ({
          back: element === document.activeElement,
          opener: globalThis.overlayOpener === element ? "the same element" : `replaced (the one clicked is ${globalThis.overlayOpener.isConnected ? "still" : "no longer"} in the page)`,
          focused: document.activeElement?.outerHTML.slice(0, 160),
        }));
        assert.equal(focus.back, true, `focus is back on the control that opened it; it is on ${focus.focused}; the control: ${focus.opener}`);
      } finally {
        await page.context().close();
      }
    });
  }
});
