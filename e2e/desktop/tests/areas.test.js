// Chat settings, the interactions list and the knowledge base page in the real window: no question
// asked twice, no deletion without a confirmation or a failure left unsaid, no page blanked while
// a folder loads.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { By } from "selenium-webdriver";
import { signedInAppSuite } from "../chat.js";
import { waitFor } from "../harness.js";
import { button, dialog, gone, holding, open, present, press, seen, toast, typeOver } from "../screen.js";

const WEATHER = "65b000000000000000000001";
const MANUALI = "65d000000000000000000001";
const card = (name) => `[data-testid='item-card'][data-name='${name}']`;

describe("chat settings, interactions and the knowledge base in the real app", () => {
  const suite = signedInAppSuite();

  test("a new knowledge base made with unsaved chat settings asks once, saves the form with it and opens it", async () => {
    const { sim, app: { driver } } = suite;
    const before = await sim.query("chat.getChat", WEATHER);
    await open(driver, `/inter/chat/${WEATHER}/settings`);
    await holding(driver, "#chat-name", before.name, "the stored chat name");
    await typeOver(driver, "#chat-name", "Meteo con manuali");
    await press(driver, button("New vector db"));
    const ask = dialog("Unsaved changes");
    await seen(driver, By.xpath(`${ask}[contains(., 'Creating a knowledge base saves your changes here, adds the new knowledge base to this chat and opens it.')]`));
    await press(driver, button("Save and create", ask));
    await waitFor(async () => /^\/dc\/vector\/[0-9a-f]{24}$/.test(await driver.executeScript("return location.pathname")), 30_000, "the new knowledge base");
    await seen(driver, By.css("[data-screen='PageVector']"));
    assert.equal(await present(driver, By.css("[role='dialog']")), false, "no second question");
    const created = (await driver.executeScript("return location.pathname")).split("/").pop();
    await waitFor(async () => (await sim.query("chat.getChat", WEATHER)).vectorId?.includes(created), 30_000, "the chat pointing at the new knowledge base");
    const saved = await sim.query("chat.getChat", WEATHER);
    assert.equal(saved.name, "Meteo con manuali");
    assert.deepEqual(saved.vectorId, [...(before.vectorId ?? []), created]);
  });

  test("an interaction card deletes only after a confirmation and says when the appliance refused", async () => {
    const { sim, app: { driver } } = suite;
    const entry = By.xpath("//*[@data-screen='Inter']//*[contains(., 'Appunti riunione')][not(*)]");
    const askToDelete = async () => {
      await press(driver, button("Azioni per Appunti riunione"));
      await press(driver, By.xpath("//*[@role='menuitem'][normalize-space(.)='Delete Chat']"));
      await seen(driver, By.xpath(dialog("Delete this document?")));
    };
    const { seq } = (await sim.control("/log")).at(-1) ?? { seq: 0 };
    const deletes = async () => (await sim.control(`/log?since=${seq}`)).filter((e) => e.procedures.includes("editor.delete")).length;
    await open(driver, "/inter");
    await seen(driver, entry, "the document's card");

    await askToDelete();
    await press(driver, button("Cancel", dialog("Delete this document?")));
    await gone(driver, By.css("[role='dialog']"), "the question");
    assert.equal(await deletes(), 0, "cancelled: nothing asked of the appliance");

    await sim.control("/config", { faults: { "editor.delete": { mode: "error", count: 1 } } });
    await askToDelete();
    await press(driver, button("Delete", dialog("Delete this document?")));
    await seen(driver, toast('Could not delete the document "Appunti riunione"', "error"), "the refusal said");
    assert.equal(await present(driver, entry), true, "the card stays");

    await askToDelete();
    await press(driver, button("Delete", dialog("Delete this document?")));
    await gone(driver, entry, "the deleted card");
    assert.equal(await sim.query("editor.get", "65c000000000000000000001"), null);
    assert.equal(await deletes(), 2);
  });

  test("the knowledge base page keeps its header, search and breadcrumb while a sub-folder loads", async () => {
    const { sim, app: { driver } } = suite;
    await open(driver, `/dc/vector/${MANUALI}`);
    await seen(driver, By.css(card("archivio")), "the root listing");
    await sim.control("/config", { faults: { "vector.getFolderAndFile": { mode: "hang", count: 1 } } });
    try {
      await press(driver, By.css(`${card("archivio")} button`), "the sub-folder");
      await waitFor(async () => (await sim.control("/config")).hanging > 0, 30_000, "the sub-folder's listing asked");
      await seen(driver, By.xpath("//nav[@aria-label='Breadcrumb']//button[normalize-space(.)='archivio']"), "the breadcrumb");
      for (const [css, what] of [["[data-testid='collection-name']", "the name"], ["input[aria-label='Cerca un file']", "the search"]]) {
        assert.equal(await present(driver, By.css(css)), true, `${what} stays`);
      }
      assert.equal(await present(driver, By.css("[data-testid='vector-loading']")), false, "the page is not blanked");
      assert.equal(await driver.findElement(By.css("[data-testid='file-count']")).getText(), "0 files");
    } finally {
      await sim.control("/faults/release", {});
    }
    // The read is asked again after a failure.
    await seen(driver, By.css(card("2019.pdf")), "the sub-folder's files");
  });
});
