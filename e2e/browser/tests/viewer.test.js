// A user who may only view a shared knowledge base and template sees them without the controls that change them.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, callProcedure, control, launch, openPage } from "../harness.js";

const ADA = "65a000000000000000000001";
const BRUNO = "65a000000000000000000002";
const CONTRATTI = "65d000000000000000000002";
const TEMPLATE = "65e000000000000000000001";

let browser;
let viewer;

before(async () => {
  await control("/reset", {});
  browser = await launch();
  const owner = (await control("/token", { userId: ADA })).token;
  for (const [id, table] of [[CONTRATTI, "vector"], [TEMPLATE, "documentTemplate"]]) {
    await callProcedure(owner, "mutation", "user.createUserPermission", { id, table, userId: BRUNO, editor: false, owner: false });
  }
  viewer = await openPage(browser, { token: (await control("/token", { userId: BRUNO })).token });
});
after(async () => {
  await control("/reset", {});
  await browser?.close();
});

describe("a viewer of shared items", () => {
  it("sees a knowledge base's files and settings but cannot rename, upload, change, share or delete", async () => {
    await viewer.goto(`${appUrl}/dc/vector/${CONTRATTI}/settings`);
    await viewer.getByRole("note").getByText("You can view this knowledge base").waitFor();
    for (const field of ["#vector-name", "#vector-folder"]) assert.equal(await viewer.locator(field).isDisabled(), true, field);
    assert.equal(await viewer.getByRole("button", { name: "Sync folder" }).isDisabled(), true);
    const rights = viewer.getByRole("combobox", { name: /^Access for / });
    await rights.first().waitFor();
    for (const select of await rights.all()) assert.equal(await select.isDisabled(), true);
    assert.equal(await viewer.getByRole("button", { name: /^(Save|Salva)/ }).count(), 0);
    assert.equal(await viewer.getByText("Add a team member").count(), 0);
    assert.equal(await viewer.locator("[data-screen=PageVectorSettings] button", { hasText: /Delete|Elimina/ }).count(), 0);

    await viewer.goto(`${appUrl}/dc/vector/${CONTRATTI}`);
    await viewer.getByTestId("collection-name").waitFor();
    await viewer.getByText("No files uploaded yet").waitFor();
    assert.equal(await viewer.getByRole("button", { name: "Edit name" }).count(), 0);
    assert.equal(await viewer.getByTestId("upload-button").count(), 0);
    assert.equal(await viewer.getByTestId("empty-upload-button").count(), 0);
  });

  it("reads a template without being able to edit, add or extract sections", async () => {
    await viewer.goto(`${appUrl}/dc/documentemplate/${TEMPLATE}`);
    await viewer.getByRole("note").getByText("You can view this template").waitFor();
    assert.equal(await viewer.getByRole("button", { name: "Add New Section" }).count(), 0);
    assert.equal(await viewer.getByRole("button", { name: "Extract from Document" }).count(), 0);
    const prompts = viewer.locator('[contenteditable][aria-label$="prompt"]');
    await prompts.first().waitFor();
    for (const prompt of await prompts.all()) assert.equal(await prompt.getAttribute("contenteditable"), "false");
    for (const input of await viewer.locator("article input").all()) assert.equal(await input.isDisabled(), true);
  });
});
