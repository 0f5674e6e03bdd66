// A few cases of the fault sweep in the real window: a call broken the way a network breaks it
// (an error answer, the connection dropped before the answer, the answer lost after the appliance
// applied the call, no answer until the test ends the wait). For each: what the user entered is
// still there, a message says so, no control stays busy, trying again works, and nothing is
// applied more often than the user asked.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, Key } from "selenium-webdriver";
import { signedInAppSuite } from "../chat.js";
import { waitFor } from "../harness.js";
import { button, holding, open, present, press, seen, valueOf } from "../screen.js";

const WEATHER = "65b000000000000000000001";
const greeting = "Scrivi un saluto breve";
const chatName = "input[aria-label='Nome della chat']";
const profileName = "input#user-name";

const disabledOrGone = (driver, css) => driver.executeScript("const b = document.querySelector(arguments[0]); return !b || b.disabled", css);

/** A rename from the chat's header. */
const rename = {
  path: `/inter/chat/${WEATHER}`,
  async reach(driver) {
    await seen(driver, By.xpath("//*[@data-testid='chat-title'][normalize-space(.)='Meteo a Roma']"), "the chat's name");
    await press(driver, button("Rinomina"));
    const field = await driver.findElement(By.css(chatName));
    await field.clear();
    await field.sendKeys("Meteo di Milano");
  },
  act: (driver) => press(driver, button("Salva nome")),
  kept: async (driver) => assert.equal(await valueOf(driver, chatName), "Meteo di Milano"),
  busy: (driver) => disabledOrGone(driver, "button[aria-label='Salva nome']"),
  applied: async (sim) => Number((await sim.query("chat.getChat", WEATHER)).name === "Meteo di Milano"),
  done: (driver) => seen(driver, By.xpath("//*[@data-testid='chat-title'][normalize-space(.)='Meteo di Milano']"), "the new name"),
};

/**
 * The first message of a new chat; a failed turn is tried again from its own row. A turn whose
 * answer was lost is found in the stored conversation and shown as answered.
 */
const send = {
  once: true,
  lostFound: true,
  path: "/",
  async reach(driver) {
    await seen(driver, By.css("[data-testid='multimodal-input']"), "the composer");
    await driver.findElement(By.css("[data-testid='multimodal-input']")).sendKeys(greeting);
  },
  act: (driver) => driver.findElement(By.css("[data-testid='multimodal-input']")).sendKeys(Key.ENTER),
  retry: (driver) => press(driver, button("Riprova")),
  kept: (driver) => seen(driver, By.xpath(`//*[@data-testid='message-user'][contains(., '${greeting}')]`), "the sent text"),
  busy: (driver) => disabledOrGone(driver, "[data-testid='failed-turn'] button"),
  async applied(sim) {
    const chat = (await sim.query("chat.getLast")).find((c) => c.name === greeting);
    if (!chat) return 0;
    return (await sim.query("chat.getMessage", chat.id)).filter((m) => m.role === "assistant").length;
  },
  async done(driver) {
    await seen(driver, By.css("[data-testid='message-assistant']"), "the answer");
    await seen(driver, By.css("[data-status='ready']"), "the chat ready");
  },
  message: By.css("[data-testid='failed-turn']"),
};

/** The profile's name saved from the user settings. */
const profile = {
  path: "/userpage",
  async reach(driver) {
    await holding(driver, profileName, "Ada Demo", "the stored name");
    const field = await driver.findElement(By.css(profileName));
    await field.clear();
    await field.sendKeys("Ada Lovelace");
  },
  // After a failure the button says so for a few seconds, then offers Save again.
  act: (driver) => press(driver, button("Save")),
  kept: async (driver) => assert.equal(await valueOf(driver, profileName), "Ada Lovelace"),
  busy: (driver) => present(driver, button("Saving...")),
  applied: async (sim) => Number((await sim.accountUser()).name === "Ada Lovelace"),
  done: (driver) => seen(driver, button("Saved!"), "the save"),
};

const cases = [
  { call: "chat.setChat", action: "rename a chat", mode: "drop", ...rename },
  { call: "chat.setChat", action: "rename a chat", mode: "lost", ...rename },
  { call: "POST /api/ai/chat", action: "send the first message", mode: "error", ...send },
  { call: "POST /api/ai/chat", action: "send the first message", mode: "lost", ...send },
  { call: "auth.user.updateUser", action: "save the profile name", mode: "hang", ...profile },
];

const errorToast = By.css("[data-sonner-toast][data-type='error']");

describe("fault sweep in the real app", () => {
  const suite = signedInAppSuite();

  for (const row of cases) {
    test(`${row.call} (${row.action}) in ${row.mode} mode`, async () => {
      const { sim, app: { driver } } = suite;
      const key = row.call.replace(/^[A-Z]+ /, "");
      const message = row.message ?? errorToast;
      const requests = async (since) => (await sim.control(`/log?since=${since}`)).filter((e) => e.procedures.includes(row.call) || `${e.method} ${e.path}` === row.call).length;
      await sim.control("/reset", {});
      await open(driver, row.path);
      await row.reach(driver);
      const before = await row.applied(sim);
      const since = (await sim.control("/log")).at(-1)?.seq ?? 0;
      // Two failures: the app may send a failed call once more by itself.
      await sim.control("/config", { faults: { [key]: { mode: row.mode, count: 2 } } });
      await row.act(driver);
      if (row.mode === "lost" && row.lostFound) {
        await row.done(driver);
        assert.equal(await requests(since), 1, "a lost send is looked for, not sent again");
        assert.equal((await row.applied(sim)) - before, 1, "the outcome is there once");
        assert.equal(await present(driver, message), false, "a lost answer to a call that took effect is no failure");
        return;
      }
      if (row.mode === "hang") {
        await waitFor(async () => (await sim.control("/config")).hanging > 0, 30_000, "the hanging request");
        await row.kept(driver);
        await waitFor(async () => {
          if (await present(driver, message)) return true;
          if ((await sim.control("/config")).hanging > 0) await sim.control("/faults/release", {});
          return false;
        }, 30_000, "the failure reported");
      }
      await seen(driver, message, "the failure reported");
      await sim.control("/config", { faults: { [key]: null } });
      await row.kept(driver);
      await waitFor(async () => !(await row.busy(driver)), 30_000, "the control free again");
      if (row.once) assert.equal(await requests(since), 1, "a failed call is not sent again by itself");
      assert.equal((await row.applied(sim)) - before, row.mode === "lost" ? 1 : 0, "applied only by a call the appliance took");

      await (row.retry ?? row.act)(driver);
      await row.done(driver);
      assert.equal((await row.applied(sim)) - before, 1, "the outcome is there once");
    });
  }
});
