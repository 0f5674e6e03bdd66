import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { TRPCClientError } from "@trpc/client";
import { seedIds } from "../src/state/seed.ts";
import type { ApplianceRouter } from "../src/procedures/appliance.ts";
import { allTools, applianceClient, chatBody, control, mintToken, startSim, type Sim } from "./harness.ts";

let sim: Sim;
let token: string;
const client = () => applianceClient(sim, () => ({ "jwt-token": token }));

before(async () => {
  sim = await startSim();
  token = await mintToken(sim);
});
after(() => sim.stop());

async function failure(promise: Promise<unknown>): Promise<TRPCClientError<ApplianceRouter>> {
  const error = await promise.then(() => assert.fail("call should fail"), (e: unknown) => e);
  assert.ok(error instanceof TRPCClientError, String(error));
  return error as TRPCClientError<ApplianceRouter>;
}

describe("procedure transport", () => {
  test("calls issued together travel as one batched GET and come back with real dates", async () => {
    const since = ((await fetch(`${sim.control}/log`).then((r) => r.json())) as { seq: number }[]).at(-1)?.seq ?? 0;
    const one = client();
    const [chats, editors] = await Promise.all([one.chat.getLast.query(), one.editor.getLast.query()]);
    assert.ok(chats[0].createdAt instanceof Date);
    assert.ok(editors.every((e) => e.updatedAt instanceof Date));
    const log = (await fetch(`${sim.control}/log?since=${since}`).then((r) => r.json())) as { method: string; procedures: string[]; headers: { auth: string } }[];
    const batch = log.filter((e) => e.procedures.length);
    assert.equal(batch.length, 1);
    assert.deepEqual(batch[0].procedures, ["chat.getLast", "editor.getLast"]);
    assert.equal(batch[0].method, "GET");
    assert.equal(batch[0].headers.auth, "jwt-token");
  });

  test("without a valid token every procedure answers UNAUTHORIZED", async () => {
    const attempts: Record<string, string>[] = [{}, { "jwt-token": "not.a.jwt" }, { authorization: "Bearer unknown-one-time-token" }];
    for (const headers of attempts) {
      const error = await failure(applianceClient(sim, () => headers).chat.getLast.query());
      assert.equal(error.data?.code, "UNAUTHORIZED");
    }
  });

  test("wrong envelopes and unknown procedures get tRPC's own error elements", async () => {
    const cases: [string, string, number, string][] = [
      ["input not JSON", "/api/trpc/chat.getChat?batch=1&input=%7Bnope", 400, "BAD_REQUEST"],
      ["unknown procedure", "/api/trpc/chat.nope?batch=1&input=%7B%7D", 404, "NOT_FOUND"],
      ["query sent as mutation", "/api/trpc/chat.getLast?batch=1", 405, "METHOD_NOT_SUPPORTED"],
    ];
    for (const [name, path, status, code] of cases) {
      const init = name.includes("mutation") ? { method: "POST", body: "{}" } : {};
      const res = await fetch(`${sim.appliance}${path}`, { ...init, headers: { "jwt-token": token, "content-type": "application/json" } });
      assert.equal(res.status, status, name);
      const body = (await res.json()) as { error: { json: { data: { code: string } } } }[] | { error: { json: { data: { code: string } } } };
      assert.equal((Array.isArray(body) ? body[0] : body).error.json.data.code, code, name);
    }
  });

  test("wrong shapes, extra fields and second forms fail with BAD_REQUEST naming the field", async () => {
    const cases: [string, () => Promise<unknown>, RegExp][] = [
      ["wrong type", () => client().chat.setChat.mutate({ chatId: 42 } as never), /chatId/],
      ["field never sent", () => client().editor.update.mutate({ id: seedIds.editorNotes, data: "<p/>", name: "x" } as never), /name/],
      ["listing without the collection root", () => client().vector.getFolderAndFile.query({ collection: seedIds.vectorContracts, folder: [] }), /folder/],
      ["title as bare text", () => client().editor.createBlank.mutate("Titolo" as never), /object/],
      ["nested extra field", () => client().docTemplateInvocation.upsetInvocation.mutate({
        name: "", docTemplateId: seedIds.template, generationId: seedIds.invocation, argument: [{ id: "a", checked: true, extra: 1 }], response: [],
      } as never), /extra/],
    ];
    for (const [name, call, field] of cases) {
      const error = await failure(call());
      assert.equal(error.data?.code, "BAD_REQUEST", name);
      assert.match(error.message, field, name);
    }
    assert.equal((await client().editor.createBlank.mutate({ title: "Titolo" })).name, "Titolo");
  });

  test("a procedure failed through the control endpoint fails until cleared", async () => {
    await control(sim, "/config", { fail: { "vector.getAll": { code: "TIMEOUT", message: "slow disk" } } });
    const error = await failure(client().vector.getAll.query());
    assert.equal(error.data?.code, "TIMEOUT");
    assert.equal(error.message, "slow disk");
    await control(sim, "/config", { fail: { "vector.getAll": null } });
    assert.ok((await client().vector.getAll.query()).length > 0);
  });
});

describe("chat records", () => {
  test("a new chat has no record until its first turn, then is listed first", async () => {
    const id = await client().chat.bson.query();
    assert.match(id, /^[0-9a-f]{24}$/);
    assert.equal(await client().chat.bson.query(id), id);
    assert.equal(await client().chat.getChat.query(id), null);
    await failure(client().chat.setChat.mutate({ chatId: id, name: "x" }));

    const res = await fetch(`${sim.appliance}/api/ai/chat`, {
      method: "POST", headers: { "content-type": "application/json", "jwt-token": token }, body: JSON.stringify(chatBody(id, "ciao")),
    });
    await res.text();
    assert.equal((await client().chat.getChat.query(id))?.id, id);
    assert.equal((await client().chat.getLast.query())[0].id, id);
    const messages = await client().chat.getMessage.query(id);
    assert.deepEqual(messages.map((m) => m.role), ["user", "assistant"]);
  });

  test("createCustomChat refuses an existing record with the unique-constraint error", async () => {
    const id = await client().chat.bson.query();
    await client().chat.createCustomChat.mutate({ id, name: "Mia chat" });
    const error = await failure(client().chat.createCustomChat.mutate({ id }));
    assert.equal(error.data?.code, "INTERNAL_SERVER_ERROR");
    assert.match(error.message, /Unique constraint failed/);
    const renamed = await client().chat.setChat.mutate({ chatId: id, name: "Rinominata", vectorId: [seedIds.vectorManuals] });
    assert.equal(renamed.name, "Rinominata");
  });

  test("tool switches and permissions keep what was saved", async () => {
    await client().chat.updateToolSettings.mutate({ chatId: seedIds.chatWeather, settings: { webSearch: false } });
    assert.equal((await client().chat.getChat.query(seedIds.chatWeather))?.toolSettings?.webSearch, false);

    const item = { id: seedIds.vectorContracts, table: "vector" };
    await client().user.createUserPermission.mutate({ ...item, userId: seedIds.chiara, editor: false, owner: false });
    await client().user.updateUserPermisson.mutate({ ...item, userId: seedIds.chiara, editor: true, owner: false });
    const rows = await client().user.getListOfUsersPermisson.query(item);
    assert.deepEqual(rows.find((r) => r.userId === seedIds.chiara), { userId: seedIds.chiara, editor: true, owner: false });
    await client().user.deletePermisson.mutate({ ...item, userId: seedIds.chiara });
    assert.equal((await client().user.getListOfUsersPermisson.query(item)).length, 1);
  });

  test("grants change only by an owner, and an item never loses its last owner", async () => {
    await control(sim, "/reset", {});
    const item = { id: seedIds.vectorContracts, table: "vector" };
    const ada = { ...item, userId: seedIds.ada };
    const bruno = { ...item, userId: seedIds.bruno };
    const brunoToken = await mintToken(sim, { email: "bruno@example.com" });
    const asBruno = applianceClient(sim, () => ({ "jwt-token": brunoToken }));
    const refused = async (call: Promise<unknown>, code: string) => assert.equal((await failure(call)).data?.code, code);

    await client().user.createUserPermission.mutate({ ...bruno, editor: false, owner: false });
    await refused(asBruno.user.updateUserPermisson.mutate({ ...bruno, editor: false, owner: true }), "FORBIDDEN");
    await refused(asBruno.user.deletePermisson.mutate(ada), "FORBIDDEN");
    await refused(client().user.updateUserPermisson.mutate({ ...ada, editor: true, owner: false }), "BAD_REQUEST");
    await refused(client().user.deletePermisson.mutate(ada), "BAD_REQUEST");

    await client().user.updateUserPermisson.mutate({ ...bruno, editor: false, owner: true });
    await asBruno.user.deletePermisson.mutate(ada);
    await refused(asBruno.user.deletePermisson.mutate(bruno), "BAD_REQUEST");
    assert.deepEqual(await asBruno.user.getListOfUsersPermisson.query(item), [{ userId: seedIds.bruno, editor: false, owner: true }]);
    await control(sim, "/reset", {});
  });

  test("a grant's right decides what its holder may do: view reads, edit changes, owner deletes", async () => {
    await control(sim, "/reset", {});
    const as = async (email: string) => { const t = await mintToken(sim, { email }); return applianceClient(sim, () => ({ "jwt-token": t })); };
    const [bruno, dario] = [await as("bruno@example.com"), await as("dario@example.com")];
    const grant = (table: string, id: string, editor: boolean, owner: boolean) =>
      client().user.createUserPermission.mutate({ id, table, userId: seedIds.bruno, editor, owner });
    const code = async (call: Promise<unknown>) => (await failure(call)).data?.code;
    const vector = seedIds.vectorContracts;
    const template = seedIds.template;
    const changes: [string, () => Promise<unknown>][] = [
      ["rename a collection", () => bruno.vector.update.mutate({ id: vector, name: "Preso" })],
      ["move its sync folder", () => bruno.vector.syncFolder.mutate({ collection: vector, folder: "/srv/altro" })],
      ["start its analysis", () => bruno.vector.startGraphRAGAnalysis.mutate({ collectionId: vector })],
      ["empty a template", () => bruno.docTemplate.save.mutate({ id: template, data: [] })],
      ["rename a template", () => bruno.docTemplate.update.mutate({ id: template, name: "Preso" })],
    ];
    const deletions: [string, () => Promise<unknown>][] = [
      ["delete the collection", () => bruno.vector.delete.mutate({ id: vector })],
      ["delete the template", () => bruno.docTemplate.delete.mutate(template)],
    ];

    // Without a grant the items do not exist for him, grants included.
    assert.equal(await code(dario.user.getListOfUsersPermisson.query({ id: vector, table: "vector" })), "NOT_FOUND");
    assert.equal(await code(bruno.vector.update.mutate({ id: vector, name: "Preso" })), "NOT_FOUND");

    await grant("vector", vector, false, false);
    await grant("documentTemplate", template, false, false);
    assert.equal((await bruno.vector.get.query(vector))?.name, "Contratti");
    assert.equal((await bruno.user.getListOfUsersPermisson.query({ id: vector, table: "vector" })).length, 2);
    for (const [what, call] of [...changes, ...deletions]) assert.equal(await code(call()), "FORBIDDEN", `a viewer can ${what}`);

    for (const table of ["vector", "documentTemplate"]) {
      await client().user.updateUserPermisson.mutate({ id: table === "vector" ? vector : template, table, userId: seedIds.bruno, editor: true, owner: false });
    }
    for (const [what, call] of changes) await assert.doesNotReject(call(), `an editor cannot ${what}`);
    for (const [what, call] of deletions) assert.equal(await code(call()), "FORBIDDEN", `an editor can ${what}`);

    // The creator who handed ownership over and left the item can no longer delete it.
    await client().user.updateUserPermisson.mutate({ id: vector, table: "vector", userId: seedIds.bruno, editor: false, owner: true });
    await bruno.user.deletePermisson.mutate({ id: vector, table: "vector", userId: seedIds.ada });
    assert.equal(await code(client().vector.delete.mutate({ id: vector })), "NOT_FOUND");
    assert.equal(await bruno.vector.delete.mutate({ id: vector }), "ok");
    await control(sim, "/reset", {});
  });

  test("a template's invocations: only with a grant on the template, and only the caller's own", async () => {
    await control(sim, "/reset", {});
    const brunoToken = await mintToken(sim, { email: "bruno@example.com" });
    const bruno = applianceClient(sim, () => ({ "jwt-token": brunoToken }));
    const template = seedIds.template;
    const ids = async (list: Promise<{ id: string }[]>) => (await list).map((i) => i.id);

    assert.deepEqual(await ids(client().docTemplateInvocation.getInvocations.query(template)), [seedIds.invocation]);
    assert.equal((await failure(bruno.docTemplateInvocation.getInvocations.query(template))).data?.code, "NOT_FOUND");

    await client().user.createUserPermission.mutate({ id: template, table: "documentTemplate", userId: seedIds.bruno, editor: false, owner: false });
    assert.deepEqual(await ids(bruno.docTemplateInvocation.getInvocations.query(template)), []);
    const own = "65f0000000000000000000b1";
    await bruno.docTemplateInvocation.upsetInvocation.mutate({ name: "Sua", docTemplateId: template, generationId: own, argument: [], response: [] });
    assert.deepEqual(await ids(bruno.docTemplateInvocation.getInvocations.query(template)), [own]);
    assert.deepEqual(await ids(client().docTemplateInvocation.getInvocations.query(template)), [seedIds.invocation]);
    await control(sim, "/reset", {});
  });

  test("enabledTools switched off give a text answer instead of the tool", async () => {
    const res = await fetch(`${sim.appliance}/api/ai/chat`, {
      method: "POST", headers: { "content-type": "application/json", "jwt-token": token },
      body: JSON.stringify(chatBody("65b0000000000000000000ff", "che meteo fa?", { enabledTools: { ...allTools, weather: false } })),
    });
    const text = await res.text();
    assert.doesNotMatch(text, /getWeather/);
    assert.match(text, /disattivato/);
  });
});

describe("tool plugins", () => {
  const statusOf = async (id: string) => (await client().plugIn.getMCPPlugins.query()).find((p) => p.id === id)?.containerStatus;
  const step = (count = 1) => control(sim, "/pipeline/step", { count });

  test("both registries are long enough to page and search", async () => {
    const [docker, ours] = await Promise.all([client().plugIn.getRegistryPlugins.query(), client().plugIn.getOurRegistryPlugins.query()]);
    assert.ok(docker.length >= 50 && ours.length >= 20);
    assert.equal(new Set(docker.map((p) => p.id)).size, docker.length);
  });

  test("containers come up, restart and crash on the pipeline clock", async () => {
    await control(sim, "/config", { pipeline: { manual: true } });
    try {
      const registry = await client().plugIn.getRegistryPlugins.query();
      const install = async (id: string) => {
        const answer = (await client().plugIn.installFromRegistry.mutate({ id, registryPlugin: { ...registry.find((p) => p.id === id)! } })) as { plugin: { id: string } };
        return answer.plugin.id;
      };
      const slack = await install("mcp/slack");
      assert.equal(await statusOf(slack), "not_found");
      await step(2);
      assert.equal(await statusOf(slack), "running");

      await client().plugIn.updateUserConfig.mutate({ pluginId: slack, settings: { SLACK_API_TOKEN: "xoxb-1" } });
      assert.equal(await statusOf(slack), "stopped");
      await step(2);
      assert.equal(await statusOf(slack), "running");

      const crashing = await install("mcp/crashing-demo");
      await step(2);
      assert.equal(await statusOf(crashing), "running");
      await step(1);
      assert.equal(await statusOf(crashing), "stopped");
      await client().plugIn.startContainer.mutate({ pluginId: crashing });
      assert.equal(await statusOf(crashing), "running");
      await step(3);
      assert.equal(await statusOf(crashing), "stopped");
      const error = await failure(install("mcp/slack"));
      assert.equal(error.data?.code, "CONFLICT");
    } finally {
      await control(sim, "/config", { pipeline: { manual: false } });
      await control(sim, "/reset", {});
    }
  });
});
