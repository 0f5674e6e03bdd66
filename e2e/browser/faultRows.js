// The rows of the fault sweep (tests/faults.test.js): one per call the client makes while the user acts.
//
// A row names the call ("chat.setChat", or "POST /api/upload"), the screen and the action, and gives:
// - path: where the page opens; reach(page, call): prepares and enters what the user enters, answers a context;
// - act(page, context): the user's action (also how the user tries again);
// - kept(page, context): throws unless what the user entered is still there;
// - busy(page, context): whether the action's control is still busy or disabled;
// - applied(call, context, api): how often the appliance holds the outcome, counted from its state
//   (for an update 1 once the new value is there, else 0);
// - done(page, context): waits for the screen's success after trying again;
// - retry(page, context): how the user tries again, when not by repeating the action;
// - retryAfterLost: false when a lost answer leaves nothing to try again (a deletion that happened);
// - resentAfterLost: false when trying again after a lost answer sends no second call, as the
//   screen already shows what the lost one did;
// - once: a create, send or start; the client must not send it again by itself, since a lost
//   answer would then apply it twice;
// - lostFound: a create, send or deletion whose answer is lost is looked for in what the appliance holds
//   (its list, the stored conversation) and, found there, taken as done: the screen goes on as if
//   answered, with no failure to report;
// - message(page): the failure message, when it is not an error toast.
import { documentSurface, selectInDocument } from "./documentPage.js";
import { accountUrl, applianceUrl, control, controlUrl, signInToken, toast, until } from "./harness.js";

const ids = {
  chatWeather: "65b000000000000000000001",
  editorNotes: "65c000000000000000000001",
  editorReport: "65c000000000000000000002",
  vectorManuals: "65d000000000000000000001",
  // Holds no file still being processed, so it can be deleted.
  vectorContracts: "65d000000000000000000002",
  template: "65e000000000000000000001",
  invocation: "65f000000000000000000001",
  pluginGithub: "660000000000000000000001",
};

const disabledOrBusy = async (locator) => (await locator.count()) === 0 || (await locator.isDisabled()) || (await locator.getAttribute("aria-busy")) === "true";

async function equalValue(locator, expected) {
  const value = await locator.inputValue();
  if (value !== expected) throw new Error(`the field holds "${value}", not "${expected}"`);
}

const named = (list, name) => list.filter((item) => item.name === name).length;

const chatName = (page) => page.getByLabel("Nome della chat");

const greeting = "Scrivi un saluto breve";

/** A create from the Create menu of documents and collections: where it opens and how it is used. */
const fromCreateMenu = (item) => ({
  path: "/dc",
  async reach(page) {
    await page.getByRole("heading", { name: "Folders (2)" }).waitFor();
  },
  async act(page) {
    await page.getByRole("button", { name: "Create", exact: true }).click();
    await page.getByRole("menuitem", { name: item }).click();
  },
  kept: async () => undefined,
  busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Create", exact: true })),
});

/** Answers in the chat the first turn "greeting" made. */
async function greetingAnswers(call) {
  const chat = (await call("query", "chat.getLast")).find((c) => c.name === greeting);
  if (!chat) return 0;
  return (await call("query", "chat.getMessage", chat.id)).filter((m) => m.role === "assistant").length;
}

const sidebarEntry = (page, href) => page.getByRole("navigation", { name: "Sidebar" }).locator("li", { has: page.locator(`a[href="${href}"]`) });

/** A row deleting a recent entry from the sidebar's "More" button; `gone` tells whether the appliance no longer holds it. */
function sidebarDeletion(call, href, gone) {
  const entry = (page) => sidebarEntry(page, href);
  return {
    call,
    screen: "sidebar",
    action: "delete a recent entry",
    lostFound: true,
    path: "/",
    async reach(page) {
      await page.getByRole("button", { name: "Toggle Sidebar" }).first().waitFor();
      await page.keyboard.press("Control+b");
      await entry(page).waitFor();
    },
    async act(page) {
      await entry(page).hover();
      await entry(page).getByRole("button", { name: "More" }).click();
    },
    kept: async () => undefined,
    busy: async (page) => (await entry(page).getByRole("status").count()) > 0,
    applied: async (query) => Number(await gone(query)),
    done: (page) => entry(page).waitFor({ state: "detached" }),
  };
}

/**
 * A row deleting an item from its settings page, confirmed in the dialog; `gone` tells whether the
 * appliance no longer holds it; `retry`, how the user comes back to try again after a failure.
 */
function settingsDeletion({ call, path, gone, retry }) {
  const button = (page) => page.getByRole("button", { name: "Delete", exact: true });
  const act = async (page) => {
    // Pressed once the stored record has loaded, or its load would replace the page under the click.
    const name = page.getByLabel("Name", { exact: true });
    await until(async () => (await name.count()) > 0 && (await name.inputValue()) !== "", "the stored record");
    await button(page).click();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
  };
  return {
    call,
    screen: "settings page",
    action: "delete the item",
    lostFound: true,
    path,
    reach: (page, query) => ({ query }),
    act,
    retry: async (page) => {
      await retry?.(page);
      await act(page);
    },
    kept: async () => undefined,
    busy: async (page) => (await page.getByRole("button", { name: "Deleting..." }).count()) > 0,
    applied: async (query) => Number(await gone(query)),
    // The page leaves for the index before the appliance answers.
    done: async (page, { query }) => {
      await page.waitForURL(/\/dc$/);
      await until(() => gone(query), "the deletion");
    },
  };
}

const notesLoved = async (call) => (await call("query", "interaction.getAll")).find((item) => item.id === ids.editorNotes).loved === true;

const heart = (page, name, loved) => page.getByRole("button", { name: loved ? `Rimuovi ${name} dai preferiti` : `Aggiungi ${name} ai preferiti` });

const bruno = "65a000000000000000000002";

/** Bruno's grant on a collection as the appliance holds it (undefined without one). */
const grantOf = async (call, id) => (await call("query", "user.getListOfUsersPermisson", { id, table: "vector" })).find((grant) => grant.userId === bruno);

/**
 * A row changing Bruno's access from the share block of a collection's settings: `act` makes the
 * change, `now` tells whether the appliance holds it, `shown` waits for the block to show it.
 */
function sharing({ call, id, action, act, now, shown }) {
  return {
    call,
    screen: "share block of a collection",
    action,
    lostFound: true,
    path: `/dc/vector/${id}/settings`,
    reach: (page) => page.getByRole("combobox", { name: "Add a team member" }).waitFor(),
    act,
    kept: async () => undefined,
    busy: async (page) => (await page.getByRole("list", { name: "Team members with access" }).getByText("Updating...").count()) > 0,
    applied: async (query) => Number(now(await grantOf(query, id))),
    done: shown,
  };
}

const templateTitle = (page) => page.getByRole("article", { name: "Document Guidelines", exact: true }).getByPlaceholder("Enter the main document title");

const storedTemplateTitle = async (call) => (await call("query", "docTemplate.get", ids.template)).sectionGroups.find((section) => section.top)?.name;

const pluginDialog = (page) => page.getByTestId("plugin-settings-dialog");

const githubToken = (page) => pluginDialog(page).getByLabel("GITHUB_TOKEN");

const autoLanguage = (page) => page.getByRole("group", { name: "Change Language" }).getByRole("button", { name: "AUTO" });

const access = (page) => page.getByLabel("Access for Bruno Rossi");

const pluginRow = (page, name) => page.getByTestId("plugin-row").filter({ has: page.getByRole("heading", { name, exact: true }) });

const installed = async (call, name) => (await call("query", "plugIn.getMCPPlugins")).find((plugin) => plugin.name === name);

/**
 * A row pressing one of a docker plugin's row buttons on the tools page (`verb` "Avvia" for "Avvia Gmail"):
 * `holds` tells whether the appliance's record shows it done; `success` is the toast and `shown` the row's state after it.
 */
function pluginRowButton({ call, action, verb, plugin, holds, success, shown, ...rest }) {
  const pressed = (page) => page.getByRole("button", { name: `${verb} ${plugin}` });
  return {
    call,
    screen: "tools page",
    action,
    once: true,
    path: "/dc/plugins",
    reach: (page) => pressed(page).waitFor(),
    act: (page) => pressed(page).click(),
    kept: async () => undefined,
    busy: (page) => disabledOrBusy(pressed(page)),
    applied: async (query) => Number(holds(await installed(query, plugin))),
    async done(page) {
      await toast(page, success).waitFor();
      if (shown) await pluginRow(page, plugin).getByText(shown, { exact: true }).waitFor();
    },
    ...rest,
  };
}

const installDialog = (page) => page.getByTestId("plugin-config-dialog");

const databaseUrl = (page) => installDialog(page).getByLabel("DATABASE_URL");

const graphStartFailure = (page) => page.getByTestId("graph-panel").getByRole("alert").getByText(/^Failed to start analysis: /);

const graphStatus = async (call) => (await call("query", "vector.getGraphRAGStatus", ids.vectorContracts)).status;

/** Adds one file to a collection through the appliance and steps its processing to the end. */
async function processedFile(collection, name) {
  const form = new FormData();
  form.set("collection", collection);
  form.set("files", new Blob([`Contenuto di ${name}`], { type: "text/plain" }), name);
  const response = await fetch(`${applianceUrl}/api/upload`, { method: "POST", headers: { "jwt-token": await signInToken() }, body: form });
  if (!response.ok) throw new Error(`upload of ${name}: ${response.status}`);
  await control("/pipeline/step", { count: 10 });
}

const extractionPanel = (page) => page.getByRole("region", { name: "Extract Template from Document" });

const focusAreas = (page) => extractionPanel(page).getByLabel("Focus Areas");

const extractedSections = async (call) => (await call("query", "docTemplate.get", ids.template)).sectionGroups.filter((section) => section.name === "Sezione estratta").length;
/**
 * POSTs to `path` the appliance carried out: answered with success, or run with the answer lost.
 * Stored files have no list to count them in, so the request log counts them.
 */
const takenPosts = async (path) =>
  (await control("/log")).filter((entry) => entry.method === "POST" && entry.path === path && (entry.fault === "lost" || (!entry.fault && entry.status >= 200 && entry.status < 300))).length;

const composerInput = (page) => page.getByTestId("multimodal-input");

/** The card of a file on the knowledge base page. */
const fileCard = (page, name) => page.locator(`[data-testid="item-card"][data-name="${name}"]`);

/** Files named `name` at the root of a collection, as the appliance lists them. */
const filesNamed = async (call, id, name) =>
  named(await call("query", "vector.getFolderAndFile", { collection: id, folder: [`/dataai/${id}`] }), name);

const generationPage = `/dc/documentemplate/${ids.template}/create/${ids.invocation}`;

/** The one context file slot of the seeded template (its collection "Dati del trimestre"). */
const contextSlot = "65e400000000000000000001";

const uploadDocuments = (page) => page.getByRole("region", { name: "Upload Documents" });

const contextChooser = (page) => uploadDocuments(page).getByLabel("File per Dati del trimestre");

const removeContextFile = (page, name) => uploadDocuments(page).getByRole("button", { name: `Rimuovi ${name}` });

/** The files the invocation holds in the slot; `ready`: only those the appliance took. */
const slotFiles = async (call, ready) =>
  ((await call("query", "docTemplateInvocation.getInvocation", ids.invocation))?.files ?? []).filter((f) => f.fileRef === contextSlot && (!ready || f.file.status === "DONE")).length;

/** A row choosing a context file on the generation page; `call` is the step of its sending that fails. */
function contextFile(call, more) {
  const choose = (page) => contextChooser(page).setInputFiles({ name: "dati.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 dati") });
  return {
    call,
    screen: "generation page",
    action: "send a context file",
    path: generationPage,
    reach: (page) => contextChooser(page).waitFor(),
    act: choose,
    // A failed file stays in its slot with its bin: removed, the slot takes a file again.
    async retry(page) {
      await removeContextFile(page, "dati.pdf").click();
      await choose(page);
    },
    kept: (page) => uploadDocuments(page).locator('[data-file-state="processing"]', { hasText: "dati.pdf" }).or(removeContextFile(page, "dati.pdf")).waitFor(),
    busy: async (page) => (await uploadDocuments(page).locator('[data-file-state="processing"]').count()) > 0,
    applied: (query) => slotFiles(query, true),
    done: (page) => uploadDocuments(page).locator('[data-file-state="ready"]').waitFor(),
    ...more,
  };
}

const documentName = (page) => page.getByRole("textbox", { name: "Nome del documento" });

const storedInvocation = (call) => call("query", "docTemplateInvocation.getInvocation", ids.invocation);

/** A row sending the seeded invocation to be written from the generation page's bar. */
function generationSend(call, more) {
  return {
    call,
    screen: "generation page",
    action: "send the document to be written",
    path: generationPage,
    async reach(page, query) {
      await until(async () => (await documentName(page).count()) > 0 && (await documentName(page).inputValue()) === "Relazione Q4", "the stored document name");
      return { savedAt: (await storedInvocation(query)).updatedAt };
    },
    act: (page) => page.getByRole("button", { name: "Genera documento" }).click(),
    kept: (page) => equalValue(documentName(page), "Relazione Q4"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Genera documento" })),
    done: (page) => page.getByText("Document generation started! You will be redirected when complete.").waitFor(),
    ...more,
  };
}

const pngFile = (name) => ({
  name,
  mimeType: "image/png",
  buffer: Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64"),
});

const copilotAnswer = "(migliorato)";

const aiButton = (page) => page.getByRole("button", { name: "AI", exact: true });

/** Times the copilot's answer stands in the stored document. */
const storedAnswers = async (call, id) => (await call("query", "editor.get", id)).data.split(copilotAnswer).length - 1;

const ada = "65a000000000000000000001";

/** Whether Ada's account is gone from the account service (no sign-in token is made for it any more). */
const adaDeleted = async () => (await fetch(`${controlUrl}/token`, { method: "POST", body: JSON.stringify({ userId: ada }) })).status === 404;

const deleteAccountButton = (page) => page.getByRole("button", { name: /^(Delete Account|Deleting)$/ }).first();

export const rows = [
  {
    call: "chat.setChat",
    screen: "chat header",
    action: "rename a chat",
    path: `/inter/chat/${ids.chatWeather}`,
    async reach(page) {
      await page.getByTestId("chat-title").getByText("Meteo a Roma").waitFor();
      await page.getByRole("button", { name: "Rinomina" }).click();
      await chatName(page).fill("Meteo di Milano");
    },
    act: (page) => page.getByRole("button", { name: "Salva nome" }).click(),
    kept: (page) => equalValue(chatName(page), "Meteo di Milano"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Salva nome" })),
    applied: async (call) => Number((await call("query", "chat.getChat", ids.chatWeather)).name === "Meteo di Milano"),
    done: (page) => page.getByTestId("chat-title").getByText("Meteo di Milano").waitFor(),
  },
  {
    call: "chat.createCustomChat",
    screen: "chat header of a new chat",
    action: "name the new chat",
    once: true,
    path: "/",
    async reach(page) {
      await page.getByTestId("chat-title").getByText("Nuova chat").waitFor();
      await page.getByRole("button", { name: "Rinomina" }).click();
      await chatName(page).fill("Piano di viaggio");
    },
    act: (page) => page.getByRole("button", { name: "Salva nome" }).click(),
    resentAfterLost: false,
    kept: (page) => equalValue(chatName(page), "Piano di viaggio"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Salva nome" })),
    applied: async (call) => named(await call("query", "chat.getLast"), "Piano di viaggio"),
    done: (page) => page.getByTestId("chat-title").getByText("Piano di viaggio").waitFor(),
  },
  {
    call: "editor.createBlank",
    screen: "editor creation",
    action: "create a blank document with a title",
    once: true,
    lostFound: true,
    path: "/inter/editor",
    async reach(page) {
      await page.getByRole("textbox", { name: "Titolo del documento" }).fill("Verbale di prova");
    },
    act: (page) => page.getByRole("button", { name: /Blank/ }).click(),
    kept: (page) => equalValue(page.getByRole("textbox", { name: "Titolo del documento" }), "Verbale di prova"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: /Blank/ })),
    applied: async (call) => named(await call("query", "editor.getLast"), "Verbale di prova"),
    done: (page) => page.waitForURL(/\/inter\/editor\/[^/]+$/),
  },
  {
    call: "editor.setEditor",
    screen: "document settings",
    action: "rename a document",
    path: `/inter/editor/${ids.editorNotes}/settings`,
    async reach(page, call) {
      // Typed only once the stored name has loaded, or the loaded record would replace the typing.
      const name = page.getByLabel("Name", { exact: true });
      await until(async () => (await name.inputValue()) === "Appunti riunione", "the stored name");
      await name.fill("Note rinominate");
      return { call };
    },
    act: (page) => page.getByRole("button", { name: "Save" }).click(),
    kept: (page) => equalValue(page.getByLabel("Name", { exact: true }), "Note rinominate"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Save" })),
    applied: async (call) => Number((await call("query", "editor.get", ids.editorNotes)).name === "Note rinominate"),
    // The screen says nothing on success: the save has landed once the appliance holds the name.
    done: (page, { call }) => until(async () => (await call("query", "editor.get", ids.editorNotes)).name === "Note rinominate", "the saved name"),
  },
  {
    call: "vector.add",
    screen: "Dynamic Context",
    action: "create a folder",
    once: true,
    lostFound: true,
    ...fromCreateMenu(/^Folder/),
    applied: async (call) => (await call("query", "vector.getAll")).length - 2,
    done: (page) => page.waitForURL(/\/dc\/vector\/[0-9a-f]{24}$/),
  },
  {
    call: "docTemplate.add",
    screen: "Dynamic Context",
    action: "create a document template",
    once: true,
    lostFound: true,
    ...fromCreateMenu(/^Document Template/),
    applied: async (call) => (await call("query", "docTemplate.getAll")).length - 1,
    done: (page) => page.waitForURL(/\/dc\/documentemplate\/[0-9a-f]{24}$/),
  },
  {
    call: "docTemplate.update",
    screen: "template settings",
    action: "save the name",
    path: `/dc/documentemplate/${ids.template}/settings`,
    async reach(page) {
      const name = page.getByLabel("Name", { exact: true });
      await name.waitFor();
      await page.waitForFunction(() => [...document.querySelectorAll("input")].some((input) => input.value !== ""));
      await name.fill("Modello rinominato");
    },
    act: (page) => page.getByRole("button", { name: "Save" }).click(),
    kept: (page) => equalValue(page.getByLabel("Name", { exact: true }), "Modello rinominato"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Save" })),
    applied: async (call) => Number((await call("query", "docTemplate.get", ids.template)).name === "Modello rinominato"),
    done: (page) => page.getByRole("button", { name: "Save" }).waitFor(),
    message: (page) => page.getByText("Not saved: your changes are kept, try again"),
  },
  {
    call: "POST /api/ai/chat",
    screen: "new chat",
    action: "send a message",
    once: true,
    lostFound: true,
    path: "/",
    async reach(page) {
      await page.getByTestId("multimodal-input").fill(greeting);
    },
    act: (page) => page.getByTestId("multimodal-input").press("Enter"),
    retry: (page) => page.getByRole("button", { name: "Riprova" }).click(),
    async kept(page) {
      await page.getByTestId("message-user").getByText(greeting).waitFor();
    },
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Riprova" })),
    applied: (call) => greetingAnswers(call),
    async done(page) {
      await page.getByTestId("message-assistant").first().waitFor();
      await page.locator('[data-status="ready"]').waitFor();
    },
    message: (page) => page.getByTestId("failed-turn"),
  },
  sidebarDeletion("chat.deleteChat", `/inter/chat/${ids.chatWeather}`, async (call) => (await call("query", "chat.getChat", ids.chatWeather)) === null),
  sidebarDeletion("editor.delete", `/inter/editor/${ids.editorNotes}`, async (call) => (await call("query", "editor.get", ids.editorNotes)) === null),
  settingsDeletion({
    call: "vector.delete",
    path: `/dc/vector/${ids.vectorContracts}/settings`,
    gone: async (call) => !(await call("query", "vector.getAll")).some((v) => v.id === ids.vectorContracts),
    // A failed deletion goes back to the collection's page.
    retry: (page) => page.getByRole("link", { name: "Settings" }).click(),
  }),
  settingsDeletion({
    call: "docTemplate.delete",
    path: `/dc/documentemplate/${ids.template}/settings`,
    gone: async (call) => !(await call("query", "docTemplate.getAll")).some((t) => t.id === ids.template),
  }),
  {
    call: "vector.syncFolder",
    screen: "knowledge base settings",
    action: "start the folder synchronisation",
    path: `/dc/vector/${ids.vectorManuals}/settings`,
    async reach(page, call) {
      await page.getByLabel("Folder to check").fill("/srv/manuali");
      return { call };
    },
    act: (page) => page.getByRole("button", { name: "Sync folder" }).click(),
    kept: (page) => equalValue(page.getByLabel("Folder to check"), "/srv/manuali"),
    busy: (page) => disabledOrBusy(page.getByRole("button", { name: "Sync folder" })),
    applied: async (call) => Number((await call("query", "vector.get", ids.vectorManuals)).folder === "/srv/manuali"),
    // Started: the appliance has the folder (the screen shows no success of its own).
    done: (page, { call }) => until(async () => (await call("query", "vector.get", ids.vectorManuals)).folder === "/srv/manuali", "the synchronised folder"),
  },
  {
    call: "interaction.setLove",
    screen: "interactions page",
    action: "add a document to the favourites",
    path: "/inter",
    async reach(page, call) {
      await heart(page, "Appunti riunione", false).waitFor();
      return { call };
    },
    act: (page) => heart(page, "Appunti riunione", false).click(),
    kept: async () => undefined,
    busy: (page) => disabledOrBusy(heart(page, "Appunti riunione", false)),
    applied: (call) => notesLoved(call).then(Number),
    // The heart fills at once, before the appliance has it.
    done: async (page, { call }) => {
      await heart(page, "Appunti riunione", true).waitFor();
      await until(() => notesLoved(call), "the stored favourite");
    },
  },
  {
    call: "user.updateToolSettings",
    screen: "tools page",
    action: "switch a built-in tool off",
    // A lost answer: the switch follows the saved settings fetched after the failure, already off.
    retryAfterLost: false,
    path: "/dc/plugins",
    async reach(page, call) {
      await page.getByRole("heading", { name: "Strumenti Integrati" }).waitFor();
      await page.getByRole("switch", { name: "Meteo", checked: true }).waitFor();
      return { call };
    },
    act: (page) => page.getByRole("switch", { name: "Meteo" }).click(),
    kept: async () => undefined,
    busy: (page) => disabledOrBusy(page.getByRole("switch", { name: "Meteo" })),
    applied: async (call) => Number((await call("query", "user.getToolSettings")).getWeather === false),
    // The switch turns at once, before the appliance has it.
    done: async (page, { call }) => {
      await page.getByRole("switch", { name: "Meteo", checked: false }).waitFor();
      await until(async () => (await call("query", "user.getToolSettings")).getWeather === false, "the saved switch");
    },
  },
  {
    call: "chat.updateToolSettings",
    screen: "composer of a saved chat",
    action: "switch a tool off for the chat",
    path: `/inter/chat/${ids.chatWeather}`,
    async reach(page, call) {
      await page.getByTestId("chat-title").getByText("Meteo a Roma").waitFor();
      await page.getByRole("button", { name: "Tool settings" }).click();
      await page.getByRole("checkbox", { name: "Calcolatrice", checked: true }).waitFor();
      return { call };
    },
    async act(page) {
      if (!(await page.getByRole("checkbox", { name: "Calcolatrice" }).isVisible())) await page.getByRole("button", { name: "Tool settings" }).click();
      await page.getByRole("checkbox", { name: "Calcolatrice" }).click();
    },
    kept: async () => undefined,
    busy: async (page) => (await page.getByRole("checkbox", { name: "Calcolatrice" }).count()) > 0 && (await page.getByRole("checkbox", { name: "Calcolatrice" }).isDisabled()),
    applied: async (call) => Number((await call("query", "chat.getChat", ids.chatWeather)).toolSettings?.calculate === false),
    // The switch turns at once, before the appliance has it.
    done: async (page, { call }) => {
      await page.getByRole("checkbox", { name: "Calcolatrice", checked: false }).waitFor();
      await until(async () => (await call("query", "chat.getChat", ids.chatWeather)).toolSettings?.calculate === false, "the saved switch");
    },
  },
  {
    call: "plugIn.toggle",
    screen: "tools page",
    action: "switch an installed plugin off",
    once: true,
    lostFound: true,
    path: "/dc/plugins",
    reach: (page) => page.getByRole("switch", { name: "Attiva GitHub", checked: true }).waitFor(),
    act: (page) => page.getByRole("switch", { name: "Attiva GitHub" }).click(),
    kept: async () => undefined,
    busy: (page) => disabledOrBusy(page.getByRole("switch", { name: "Attiva GitHub" })),
    applied: async (call) => Number((await call("query", "plugIn.getMCPPlugins")).find((p) => p.name === "GitHub").enabled === false),
    done: (page) => page.getByRole("switch", { name: "Attiva GitHub", checked: false }).waitFor(),
  },
  {
    call: "plugIn.delete",
    screen: "tools page",
    action: "delete an installed plugin",
    once: true,
    lostFound: true,
    path: "/dc/plugins",
    reach: (page) => page.getByRole("button", { name: "Elimina GitHub" }).waitFor(),
    async act(page) {
      await page.getByRole("button", { name: "Elimina GitHub" }).click();
      await page.getByRole("dialog").getByRole("button", { name: "Elimina" }).click();
    },
    kept: async () => undefined,
    busy: async (page) => (await page.getByRole("button", { name: "Elimina GitHub" }).getAttribute("aria-busy")) === "true",
    applied: async (call) => Number(!(await call("query", "plugIn.getMCPPlugins")).some((p) => p.name === "GitHub")),
    done: (page) => page.getByRole("button", { name: "Elimina GitHub" }).waitFor({ state: "detached" }),
  },
  {
    call: "vector.update",
    screen: "knowledge base page",
    action: "rename the collection in place",
    // A lost answer: the page fetches the collection again after the failure and shows the new name.
    retryAfterLost: false,
    path: `/dc/vector/${ids.vectorManuals}`,
    async reach(page, call) {
      await page.getByTestId("collection-name").getByText("Manuali").waitFor();
      return { call };
    },
    async act(page) {
      await page.getByTestId("collection-name").hover();
      await page.getByRole("button", { name: "Edit name" }).click();
      await page.getByRole("textbox", { name: "Collection name" }).fill("Manuali tecnici");
      await page.getByRole("textbox", { name: "Collection name" }).press("Enter");
    },
    kept: async () => undefined,
    busy: async (page) => (await page.getByRole("textbox", { name: "Collection name" }).count()) > 0 && (await page.getByRole("textbox", { name: "Collection name" }).isDisabled()),
    applied: async (call) => Number((await call("query", "vector.get", ids.vectorManuals)).name === "Manuali tecnici"),
    // The name shows at once, before the appliance has it.
    done: async (page, { call }) => {
      await page.getByTestId("collection-name").getByText("Manuali tecnici").waitFor();
      for (let i = 0; i < 150 && (await call("query", "vector.get", ids.vectorManuals)).name !== "Manuali tecnici"; i++) await page.waitForTimeout(100);
    },
  },
  {
    call: "auth.user.updateUser",
    screen: "user settings",
    action: "save the profile name",
    path: "/userpage",
    async reach(page) {
      const name = page.getByLabel("Name", { exact: true });
      for (let i = 0; i < 150 && (await name.inputValue()) !== "Ada Demo"; i++) await page.waitForTimeout(100);
      await name.fill("Ada Lovelace");
    },
    act: (page) => page.getByRole("button", { name: "Save", exact: true }).click(),
    kept: (page) => equalValue(page.getByLabel("Name", { exact: true }), "Ada Lovelace"),
    busy: async (page) => (await page.getByRole("button", { name: "Saving..." }).count()) > 0,
    applied: async (_call, _context, api) => Number((await api.accountUser()).name === "Ada Lovelace"),
    done: (page) => page.getByRole("button", { name: "Saved!" }).waitFor(),
  },
  {
    call: "editor.update",
    screen: "document editor",
    action: "type, saved by itself",
    path: `/inter/editor/${ids.editorNotes}`,
    async reach(page, call) {
      await documentSurface(page).getByText("Punti discussi durante la riunione.").waitFor();
      return { call };
    },
    // The edit is made once the fault is armed, since it is saved 2 s after the last key.
    async act(page) {
      await documentSurface(page).click();
      await page.keyboard.press("Control+End");
      await page.keyboard.type(" Aggiunta finale");
    },
    // Tried again by the document itself, a few seconds after the failure.
    retry: async () => undefined,
    kept: (page) => documentSurface(page).getByText("riunione. Aggiunta finale").waitFor(),
    busy: async (page) => (await page.locator('[data-save-status="saving"]').count()) > 0,
    applied: async (call) => Number((await call("query", "editor.get", ids.editorNotes)).data.includes("Aggiunta finale")),
    done: async (page, { call }) => {
      await until(async () => (await call("query", "editor.get", ids.editorNotes)).data.includes("riunione. Aggiunta finale"), "the saved edit");
      await page.locator('[data-save-status="saved"], [data-save-status="idle"]').waitFor();
    },
    message: (page) => page.locator('[data-save-status="error"]'),
  },
  {
    call: "docTemplate.save",
    screen: "template page",
    action: "retitle the template, saved by itself",
    path: `/dc/documentemplate/${ids.template}`,
    async reach(page, call) {
      await templateTitle(page).waitFor();
      await until(async () => (await templateTitle(page).inputValue()) === "Relazione trimestrale", "the stored title");
      // The page saves the template once on opening; the fault is for the edit's save.
      await page.locator('[data-save-status="saved"]').waitFor();
      return { call };
    },
    act: (page) => templateTitle(page).fill("Relazione rivista"),
    // Tried again by the page itself, a few seconds after the failure.
    retry: async () => undefined,
    kept: (page) => equalValue(templateTitle(page), "Relazione rivista"),
    busy: async (page) => (await page.locator('[data-save-status="saving"]').count()) > 0,
    applied: async (call) => Number(await storedTemplateTitle(call) === "Relazione rivista"),
    done: async (page, { call }) => {
      await until(async () => (await storedTemplateTitle(call)) === "Relazione rivista", "the saved title");
      await page.locator('[data-save-status="saved"], [data-save-status="idle"]').waitFor();
    },
    message: (page) => page.locator('[data-save-status="error"]'),
  },
  {
    call: "plugIn.updateUserConfig",
    screen: "plugin settings dialog",
    action: "save a new token",
    path: "/dc/plugins",
    async reach(page) {
      await page.getByRole("button", { name: "Configura GitHub" }).click();
      await githubToken(page).waitFor();
      await githubToken(page).fill("ghp-nuovo-token");
    },
    act: (page) => pluginDialog(page).getByRole("button", { name: "Salva configurazione" }).click(),
    kept: (page) => equalValue(githubToken(page), "ghp-nuovo-token"),
    busy: (page) => disabledOrBusy(pluginDialog(page).getByRole("button", { name: /Salva configurazione|Salvataggio/ })),
    applied: async (call) => Number((await call("query", "plugIn.getUserConfig", { pluginId: ids.pluginGithub })).settings.GITHUB_TOKEN === "ghp-nuovo-token"),
    done: (page) => pluginDialog(page).waitFor({ state: "detached" }),
  },
  {
    call: "auth.user.updateLanguage",
    screen: "user settings, appearance",
    action: "clear a stored language with AUTO",
    path: "/userpage",
    async reach(page) {
      // Sent only when a language stored earlier is to be cleared: one is stored before the page reads it.
      await fetch(`${accountUrl}/api/trpc/auth.user.updateLanguage`, {
        method: "POST",
        headers: { "content-type": "application/json", "jwt-token": await signInToken() },
        body: JSON.stringify({ json: { language: "it-IT" } }),
      });
      await page.reload();
      await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "Appearance" }).click();
      await until(async () => (await autoLanguage(page).count()) > 0 && (await autoLanguage(page).getAttribute("aria-pressed")) === "false", "the stored language");
    },
    act: (page) => autoLanguage(page).click(),
    resentAfterLost: false,
    kept: async () => undefined,
    busy: (page) => disabledOrBusy(autoLanguage(page)),
    applied: async (_call, _context, api) => Number((await api.accountUser()).language === ""),
    done: (page) => page.getByRole("group", { name: "Change Language" }).getByRole("button", { name: "AUTO", pressed: true }).waitFor(),
  },
  sharing({
    call: "user.createUserPermission",
    id: ids.vectorContracts,
    action: "share with a team member",
    async act(page) {
      await page.getByRole("combobox", { name: "Add a team member" }).fill("Bruno");
      await page.getByRole("option", { name: /Bruno Rossi/ }).click();
    },
    now: (grant) => grant !== undefined,
    shown: (page) => access(page).waitFor(),
  }),
  sharing({
    call: "user.updateUserPermisson",
    id: ids.vectorManuals,
    action: "let a team member only view",
    act: (page) => access(page).selectOption({ label: "Can view" }),
    now: (grant) => grant?.editor === false,
    shown: async (page) => until(async () => (await access(page).count()) > 0 && (await access(page).inputValue()) === "0", "the view right"),
  }),
  sharing({
    call: "user.deletePermisson",
    id: ids.vectorManuals,
    action: "remove a team member's access",
    act: (page) => access(page).selectOption({ label: "Remove access" }),
    now: (grant) => grant === undefined,
    shown: (page) => page.getByRole("list", { name: "Team members with access" }).getByText("Bruno Rossi").waitFor({ state: "detached" }),
  }),
  {
    call: "plugIn.installFromRegistry",
    screen: "install dialog of a registry plugin",
    action: "install with a setting",
    once: true,
    lostFound: true,
    path: "/dc/plugins",
    async reach(page) {
      await page.getByRole("tab", { name: "Disponibili" }).click();
      await page.getByRole("searchbox", { name: "Cerca strumenti..." }).fill("database");
      await page.getByRole("button", { name: "Installa strumento Postgres" }).click();
      await databaseUrl(page).fill("postgres://db/app");
    },
    act: (page) => installDialog(page).getByRole("button", { name: "Installa", exact: true }).click(),
    kept: (page) => equalValue(databaseUrl(page), "postgres://db/app"),
    busy: (page) => disabledOrBusy(installDialog(page).getByRole("button", { name: /^(Installa|Installazione\.\.\.)$/ })),
    applied: async (call) => named(await call("query", "plugIn.getMCPPlugins"), "Postgres"),
    done: (page) => installDialog(page).waitFor({ state: "detached" }),
  },
  pluginRowButton({
    call: "plugIn.startContainer",
    action: "start a stopped container",
    lostFound: true,
    verb: "Avvia",
    plugin: "Gmail",
    holds: (plugin) => plugin.containerStatus === "running",
    success: "Container avviato",
    shown: "Attivo",
  }),
  pluginRowButton({
    call: "plugIn.stopContainer",
    action: "stop a running container",
    lostFound: true,
    verb: "Ferma",
    plugin: "GitHub",
    holds: (plugin) => plugin.containerStatus === "stopped",
    success: "Container fermato",
    shown: "Fermato",
  }),
  pluginRowButton({
    call: "plugIn.updateFromRegistry",
    action: "update a plugin from its registry",
    verb: "Aggiorna",
    plugin: "GitHub",
    holds: (plugin) => plugin.metadata.version === "1.0.1",
    success: "Plugin aggiornato con successo!",
  }),
  {
    call: "vector.startGraphRAGAnalysis",
    screen: "graph card and panel of a collection",
    action: "start the first analysis",
    once: true,
    lostFound: true,
    path: "/dc",
    async reach(page) {
      // The card shows once the collection holds a processed file; the collection is opened from the list after that.
      await processedFile(ids.vectorContracts, "accordo.txt");
      await page.locator(`a[href="/dc/vector/${ids.vectorContracts}"]`).first().click();
      await page.getByTestId("graph-card").getByRole("button", { name: "Analyze" }).waitFor();
    },
    // "Analyze" opens the panel and starts; after a failure the panel shows only the error, so the user closes it first.
    async act(page) {
      const close = page.getByTestId("graph-panel").getByRole("button", { name: "Close" });
      if (await close.isVisible()) await close.click();
      await page.getByTestId("graph-card").getByRole("button", { name: "Analyze" }).click();
    },
    kept: async () => undefined,
    busy: async (page) => {
      const starts = page.getByRole("button", { name: /^(Analyze|Start Analysis|Re-analyze)$/ });
      for (const start of await starts.all()) if (await start.isDisabled()) return true;
      return false;
    },
    applied: async (call) => Number((await graphStatus(call)) !== "none"),
    // Once the appliance runs it, the card and its panel leave for the page's progress block; a failure is never shown first.
    done: (page) =>
      until(async () => {
        if (await graphStartFailure(page).isVisible()) throw new Error("a start that took is reported failed");
        return (await page.getByTestId("graph-panel").count()) === 0;
      }, "the analysis to run"),
    message: graphStartFailure,
  },
  {
    call: "docTemplate.extractFromDocument",
    screen: "template page, extraction panel",
    action: "extract sections from a one-page document",
    once: true,
    lostFound: true,
    path: `/dc/documentemplate/${ids.template}`,
    async reach(page) {
      await templateTitle(page).waitFor();
      await page.getByRole("button", { name: "Extract from Document" }).click();
      await extractionPanel(page).getByTestId("extraction-input").setInputFiles({ name: "contratto.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 contratto") });
      await extractionPanel(page).getByRole("button", { name: "Advanced Options" }).click();
      await focusAreas(page).fill("termini di pagamento");
    },
    act: (page) => extractionPanel(page).getByRole("button", { name: "Extract", exact: true }).click(),
    async kept(page) {
      await extractionPanel(page).getByRole("list", { name: "Chosen documents" }).getByText("contratto.pdf").waitFor();
      await equalValue(focusAreas(page), "termini di pagamento");
    },
    busy: (page) => disabledOrBusy(extractionPanel(page).getByRole("button", { name: "Extract", exact: true })),
    applied: (call) => extractedSections(call),
    // A one-page document updates the template at once, without a task to follow. (Several pages start a task
    // followed by its id; a lost answer leaves no id to follow, so that case has no row.)
    done: (page) => toast(page, "Template updated successfully!").waitFor(),
  },
  // Uploads and the generation page.
  {
    call: "POST /api/files/upload",
    screen: "composer of a new chat",
    action: "attach an image",
    once: true,
    // A lost answer leaves a stored copy that only the answer names: the client cannot learn of it,
    // so the user's new pick stores a second one that nothing refers to.
    modes: ["error", "drop", "hang"],
    path: "/",
    async reach(page) {
      await composerInput(page).fill("descrivi l'immagine");
    },
    act: (page) => page.getByTestId("image-picker").setInputFiles([pngFile("gatto.png")]),
    kept: (page) => equalValue(composerInput(page), "descrivi l'immagine"),
    busy: async (page) => (await page.locator('[data-kind="queued"]').count()) > 0 || (await page.getByRole("button", { name: "Add image" }).isDisabled()),
    applied: () => takenPosts("/api/files/upload"),
    async done(page) {
      await page.getByText("File gatto.png uploaded successfully").waitFor();
      await page.locator('[data-kind="pending"]').waitFor();
    },
  },
  {
    call: "POST /api/upload",
    screen: "knowledge base page",
    action: "upload a file",
    once: true,
    lostFound: true,
    path: `/dc/vector/${ids.vectorManuals}`,
    async reach(page) {
      // The processing clock is held (until done), so no completion message brings the listing by itself.
      await control("/config", { pipeline: { manual: true } });
      await page.getByTestId("file-count").waitFor();
    },
    act: (page) => page.getByTestId("upload-files-input").setInputFiles([{ name: "offerta.txt", mimeType: "text/plain", buffer: Buffer.from("offerta 2026") }]),
    retry: (page) => fileCard(page, "offerta.txt").getByRole("button", { name: "Retry" }).click(),
    kept: (page) => fileCard(page, "offerta.txt").waitFor(),
    busy: async (page) => (await page.getByRole("button", { name: /^Uploading/ }).count()) > 0,
    applied: (call) => filesNamed(call, ids.vectorManuals, "offerta.txt"),
    async done(page) {
      await fileCard(page, "offerta.txt").and(page.locator(':not([data-state="upload-failed"])')).waitFor();
      await page.getByTestId("upload-summary").waitFor({ state: "detached" });
      await control("/config", { pipeline: { manual: false } });
    },
    message: (page) => page.getByTestId("upload-error"),
  },
  contextFile("chat.bsonmutation", {
    // A fresh id holds nothing on the appliance: a lost one is merely unused, with no outcome to count.
    modes: ["error", "drop", "hang"],
  }),
  contextFile("docTemplateInvocation.createFile", { once: true, lostFound: true }),
  contextFile("storage.generateV4UploadSignedUrl", {
    // Signing stores nothing: a lost answer leaves no outcome to count.
    modes: ["error", "drop", "hang"],
  }),
  contextFile("POST /pdf", { once: true, lostFound: true }),
  {
    call: "docTemplateInvocation.deleteFile",
    screen: "generation page",
    action: "remove a context file",
    once: true,
    lostFound: true,
    path: generationPage,
    async reach(page, call) {
      await call("mutation", "docTemplateInvocation.createFile", {
        docTemplateId: ids.template, name: "dati.pdf", editorName: "Relazione Q4", vectorId: ids.vectorManuals, fileId: "65f100000000000000000001", status: "DONE", invocationId: ids.invocation, fileRef: contextSlot,
      });
      await page.reload();
      await removeContextFile(page, "dati.pdf").waitFor();
      return { call };
    },
    act: (page) => removeContextFile(page, "dati.pdf").click(),
    kept: async () => undefined,
    busy: async () => false,
    applied: async (call) => Number((await slotFiles(call, false)) === 0),
    // The chooser is back as soon as the file is taken off the screen, before the appliance answers.
    async done(page, { call }) {
      await contextChooser(page).waitFor();
      await until(async () => (await slotFiles(call, false)) === 0, "the removal");
    },
  },
  generationSend("docTemplateInvocation.upsetInvocation", {
    // The invocation is saved anew before each send: 1 once a save has landed.
    applied: async (call, { savedAt }) => Number((await storedInvocation(call)).updatedAt !== savedAt),
  }),
  generationSend("POST /api/ai/document-generation", {
    once: true,
    // A start whose answer was lost cannot be found: the appliance lists no running generations and
    // its progress messages name a task only that answer gives. Sent again, a second one starts.
    modes: ["error", "drop", "hang"],
    applied: () => takenPosts("/api/ai/document-generation"),
  }),
  {
    call: "POST /api/ai/copilot",
    screen: "document editor",
    action: "improve a selection holding a bold word",
    once: true,
    // The appliance keeps nothing of a copilot answer: a lost one is, for the page, a dropped connection.
    modes: ["error", "drop", "hang"],
    // Stored as Markdown with a bold word: "Testo in **Markdown** da convertire.".
    path: `/inter/editor/${ids.editorReport}`,
    async reach(page, call) {
      await documentSurface(page).locator("strong", { hasText: "Markdown" }).waitFor();
      return { call, id: ids.editorReport };
    },
    async act(page) {
      await selectInDocument(page, "Markdown", "da");
      await aiButton(page).click();
      await page.getByRole("menuitem", { name: "Migliora testo" }).click();
    },
    // While the answer is awaited the placeholder stands in for the selection; after a failure the selection is back, bold word included.
    async kept(page) {
      if ((await documentSurface(page).getByText("•••").count()) > 0) return;
      await documentSurface(page).locator("p", { hasText: "Testo in Markdown da convertire." }).locator("strong", { hasText: /^Markdown$/ }).waitFor();
    },
    busy: async (page) => (await documentSurface(page).getByText("•••").count()) > 0 || disabledOrBusy(aiButton(page)),
    applied: (call, { id }) => storedAnswers(call, id),
    async done(page, { call, id }) {
      await documentSurface(page).getByText(copilotAnswer).waitFor();
      await until(async () => (await storedAnswers(call, id)) > 0, "the saved answer");
      const shown = await documentSurface(page).innerText();
      if (shown.split(copilotAnswer).length !== 2 || shown.includes("•••")) throw new Error(`the page holds: ${shown}`);
      if ((await call("query", "editor.get", id)).data.includes("•••")) throw new Error("the placeholder was saved");
    },
    message: (page) => toast(page, "Generazione AI non riuscita"),
  },
  {
    call: "auth.user.deleteUser",
    screen: "user settings, advanced",
    action: "delete the account",
    once: true,
    lostFound: true,
    path: "/userpage",
    async reach(page) {
      await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "Advanced" }).click();
      await deleteAccountButton(page).waitFor();
    },
    async act(page) {
      await deleteAccountButton(page).click();
      await page.getByRole("dialog", { name: "Delete your account?" }).getByRole("button", { name: "Delete Account" }).click();
    },
    // Still signed in, on the settings (read as text: an open dialog hides the page from the accessibility tree).
    async kept(page) {
      if (new URL(page.url()).pathname !== "/userpage") throw new Error(`left for ${page.url()}`);
      await page.getByText("Power user features and account management").waitFor();
    },
    busy: (page) => disabledOrBusy(deleteAccountButton(page)),
    applied: async () => Number(await adaDeleted()),
    // Deleted: signed out, at the sign-in screen.
    done: (page) => page.getByRole("button", { name: /accedi|sign in/i }).first().waitFor(),
    message: (page) => toast(page, "Failed to delete account"),
  },
];

/** Calls without a row yet, each with the reason. */
export const todo = {
  "artifactState.markViewed": "marks a card seen when shown; no user action to repeat, a failure only shows the card again",
  "auth.user.searchUsers": "a search sent as a mutation: applies nothing, nothing to create twice",
  "auth.user.updateboxAdress": "sent by the health check after a successful connection, not by a user action on a screen",
  "vector.checkfolder": "checks a folder path: applies nothing, nothing to create twice",
};
