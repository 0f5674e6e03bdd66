import { after, afterEach, before, beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { appUrl, applianceUrl, control, launch, openPage, signInToken, toast, until } from "../harness.js";

let browser;
before(async () => {
  browser = await launch();
});
beforeEach(() => control("/reset", {}));
afterEach(() => control("/config", { fail: failing, delay: delayed, pipeline: { manual: false } }));
after(async () => {
  await control("/reset", {});
  await browser?.close();
});

const failing = { "plugIn.startContainer": null, "plugIn.installFromRegistry": null, "plugIn.updateUserConfig": null };
const delayed = { "plugIn.startContainer": null };
const row = (page, name) => page.getByTestId("plugin-row").filter({ has: page.getByRole("heading", { name, exact: true }) });
const step = (count) => control("/pipeline/step", { count });

async function openTools(path = "/dc/plugins") {
  const page = await openPage(browser, { token: await signInToken() });
  await page.goto(`${appUrl}${path}`);
  await page.getByRole("heading", { name: "Strumenti Integrati" }).waitFor();
  return page;
}

async function procedureLog(since = 0) {
  return control(`/log?since=${since}`);
}

async function trpc(path, input) {
  const response = await fetch(`${applianceUrl}/api/trpc/${path}?input=${encodeURIComponent(JSON.stringify({ json: input }))}`, {
    headers: { "jwt-token": await signInToken() },
  });
  return (await response.json()).result.data.json;
}

describe("tools page", () => {
  test("a built-in tool switched off here is off in a new chat", async () => {
    const page = await openTools("/dc/plugin/anything");
    const weather = page.getByRole("switch", { name: "Meteo" });
    assert.equal(await weather.getAttribute("aria-checked"), "true");
    await weather.click();
    await toast(page, "Impostazioni strumenti aggiornate").waitFor();
    assert.equal(await weather.getAttribute("aria-checked"), "false");
    assert.equal((await trpc("user.getToolSettings")).getWeather, false);

    // Search keeps only the cards that match, built-in ones included.
    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("previsioni");
    // The lists follow the search a render later.
    const shownTools = () => page.getByTestId("tool-card").evaluateAll((cards) => cards.map((c) => c.dataset.tool).join());
    await until(async () => (await shownTools()) === "getWeather", "only the weather card");
    await page.getByText("Nessuno strumento corrisponde alla ricerca").waitFor();

    await page.goto(appUrl);
    const input = page.getByTestId("multimodal-input");
    await input.fill("che tempo fa a Roma?");
    await input.press("Enter");
    await page.getByTestId("message-assistant").last().getByText("è disattivato").waitFor();
    await page.context().close();
  });

  test("installs a registry plugin with its settings and sees its container come up", async () => {
    await control("/config", { pipeline: { manual: true } });
    const page = await openTools();
    await page.getByRole("tab", { name: "Disponibili" }).click();
    await page.getByText("62 strumenti disponibili").waitFor();
    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("database");
    await until(async () => (await page.getByTestId("registry-card").count()) === 1, "one matching registry card");
    await page.getByRole("button", { name: "Installa strumento Postgres" }).click();

    const dialog = page.getByTestId("plugin-config-dialog");
    await dialog.getByRole("heading", { name: "Configura Postgres" }).waitFor();
    await dialog.getByRole("button", { name: "Installa" }).click();
    await toast(page, 'Il campo "DATABASE_URL" è obbligatorio').waitFor();

    // A failed install keeps the dialog and what was typed.
    await control("/config", { fail: { "plugIn.installFromRegistry": { message: "registro irraggiungibile" } } });
    await dialog.getByLabel("DATABASE_URL").fill("postgres://db/app");
    await dialog.getByRole("button", { name: "Installa" }).click();
    await toast(page, "Errore nell'installazione: registro irraggiungibile").waitFor();
    assert.equal(await dialog.getByLabel("DATABASE_URL").inputValue(), "postgres://db/app");

    await control("/config", { fail: failing });
    await dialog.getByRole("button", { name: "Installa" }).click();
    await toast(page, "Postgres installato con successo!").waitFor();
    await toast(page, "Postgres è ora disponibile nella chat!").waitFor();
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("");
    const postgres = row(page, "Postgres");
    await postgres.getByText("Non trovato").waitFor();
    await step(2);
    // The list is read again 2 s after an install and every 10 s while tool servers are installed.
    await postgres.getByText("Attivo", { exact: true }).waitFor({ timeout: 20_000 });
    const installed = (await trpc("plugIn.getMCPPlugins")).find((p) => p.name === "Postgres");
    assert.deepEqual(await trpc("plugIn.getUserConfig", { pluginId: installed.id }), { settings: { DATABASE_URL: "postgres://db/app" } });
    await page.context().close();
  });

  test("configures a plugin without a schema through the catalogue, secrets masked and kept out of URLs", async () => {
    const page = await openTools();
    await page.getByRole("tab", { name: "Disponibili" }).click();
    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("slack");
    await page.getByRole("button", { name: "Installa strumento Slack" }).click();
    await toast(page, "✅ Strumento installato con successo").waitFor();
    await page.getByRole("tab", { name: "Installati", selected: true }).waitFor();

    const since = (await procedureLog()).at(-1)?.seq ?? 0;
    await row(page, "Slack").getByRole("button", { name: "Configura Slack" }).click();
    const dialog = page.getByTestId("plugin-settings-dialog");
    const token = dialog.getByLabel("SLACK_API_TOKEN");
    await token.waitFor();
    assert.equal(await token.getAttribute("type"), "password");
    await token.fill("xoxb-1-2-secretvalue");

    await dialog.getByRole("tab", { name: "Variabili" }).click();
    await dialog.getByRole("button", { name: "Aggiungi variabile" }).click();
    await dialog.getByRole("button", { name: "Salva configurazione" }).click();
    await toast(page, "Tutte le variabili personalizzate devono avere un nome").waitFor();
    await dialog.getByLabel("Nome variabile 1").fill("  API_TOKEN ");
    await dialog.getByLabel("Valore variabile 1").fill("second-secret");
    assert.equal(await dialog.getByLabel("Valore variabile 1").getAttribute("type"), "password");

    await dialog.getByRole("tab", { name: "Debug" }).click();
    assert.doesNotMatch(await dialog.textContent(), /secretvalue|second-secret/);

    // A failed save keeps the dialog open with the edit.
    await control("/config", { fail: { "plugIn.updateUserConfig": { message: "disco pieno" } } });
    await dialog.getByRole("button", { name: "Salva configurazione" }).click();
    await toast(page, "Errore nell'aggiornamento: disco pieno").waitFor();
    await control("/config", { fail: failing });
    await dialog.getByRole("button", { name: "Salva configurazione" }).click();
    await toast(page, "Configurazione aggiornata con successo!").waitFor();
    await toast(page, "Il container verrà riavviato con la nuova configurazione").waitFor();
    await dialog.waitFor({ state: "detached" });

    const slack = (await trpc("plugIn.getMCPPlugins")).find((p) => p.name === "Slack");
    assert.deepEqual((await trpc("plugIn.getUserConfig", { pluginId: slack.id })).settings, {
      SLACK_API_TOKEN: "xoxb-1-2-secretvalue",
      CUSTOM_ENV_0: { key: "API_TOKEN", value: "second-secret" },
    });
    const paths = (await procedureLog(since)).map((entry) => entry.path).join("\n");
    assert.doesNotMatch(paths, /secretvalue|second-secret/);
    await page.context().close();
  });

  test("a dialog closed without saving opens again on what is saved, by Esc or a click outside", async () => {
    const page = await openTools();
    await page.getByRole("tab", { name: "Disponibili" }).click();
    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("database");
    const install = page.getByTestId("plugin-config-dialog");
    // A dialog listens for clicks outside it from the task after it opened: a click before that is no
    // click outside for it, and no user is that quick.
    const clickOutside = async () => {
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
      await page.mouse.click(5, 5);
    };
    for (const close of [() => page.keyboard.press("Escape"), clickOutside]) {
      await page.getByRole("button", { name: "Installa strumento Postgres" }).click();
      await install.getByLabel("DATABASE_URL").fill("postgres://scartato");
      await close();
      await install.waitFor({ state: "detached" });
      await page.getByRole("button", { name: "Installa strumento Postgres" }).click();
      assert.equal(await install.getByLabel("DATABASE_URL").inputValue(), "");
      await page.keyboard.press("Escape");
    }

    await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("");
    await page.getByRole("tab", { name: "Installati" }).click();
    const settings = page.getByTestId("plugin-settings-dialog");
    const token = settings.getByLabel("GITHUB_TOKEN");
    await row(page, "GitHub").getByRole("button", { name: "Configura GitHub" }).click();
    const saved = await token.inputValue();
    for (const close of [() => page.keyboard.press("Escape"), clickOutside]) {
      await token.fill("ghp_scartato");
      await close();
      await settings.waitFor({ state: "detached" });
      await row(page, "GitHub").getByRole("button", { name: "Configura GitHub" }).click();
      assert.equal(await token.inputValue(), saved);
    }
    await page.context().close();
  });

  test("starts and stops containers, reports a failed start and never starts twice", async () => {
    const page = await openTools();
    const github = row(page, "GitHub");
    await github.getByRole("button", { name: "Ferma GitHub" }).click();
    await toast(page, "Container fermato").waitFor();
    await github.getByText("Fermato").waitFor();

    await control("/config", { fail: { "plugIn.startContainer": { message: "daemon non raggiungibile" } } });
    await github.getByRole("button", { name: "Avvia GitHub" }).click();
    await toast(page, "Errore avvio container: daemon non raggiungibile").waitFor();
    assert.equal(await github.getByRole("button", { name: "Avvia GitHub" }).isEnabled(), true);

    await control("/config", { fail: failing, delay: { "plugIn.startContainer": 800 } });
    const since = (await procedureLog()).at(-1)?.seq ?? 0;
    await github.getByRole("button", { name: "Avvia GitHub" }).dblclick();
    await toast(page, "Container avviato").waitFor();
    await github.getByText("Attivo", { exact: true }).waitFor();
    const starts = (await procedureLog(since)).filter((entry) => entry.procedures.includes("plugIn.startContainer"));
    assert.equal(starts.length, 1);
    await page.context().close();
  });

  test("updates a plugin and deletes one after confirmation", async () => {
    const page = await openTools();
    await row(page, "GitHub").getByRole("button", { name: "Aggiorna GitHub" }).click();
    await toast(page, "🎉 Plugin aggiornato con successo!").waitFor();

    await row(page, "Gmail").getByRole("button", { name: "Elimina Gmail" }).click();
    const confirm = page.getByRole("dialog", { name: "Conferma eliminazione" });
    await confirm.getByText('Sei sicuro di voler rimuovere lo strumento "Gmail"?', { exact: false }).waitFor();
    await confirm.getByRole("button", { name: "Annulla" }).click();
    assert.equal(await row(page, "Gmail").count(), 1);
    await row(page, "Gmail").getByRole("button", { name: "Elimina Gmail" }).click();
    await confirm.getByRole("button", { name: "Elimina" }).click();
    await toast(page, "Strumento rimosso").waitFor();
    await row(page, "Gmail").waitFor({ state: "detached" });
    assert.deepEqual((await trpc("plugIn.getMCPPlugins")).map((p) => p.name), ["GitHub"]);
    await page.context().close();
  });
});
