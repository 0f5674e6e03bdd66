import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { io, type Socket } from "socket.io-client";
import { seedIds } from "../src/state/seed.ts";
import { applianceClient, control, mintToken, startSim, type Sim } from "./harness.ts";

let sim: Sim;
let token: string;
before(async () => {
  sim = await startSim(["--unhealthy", "graphrag", "--pipeline-step", "5", "--socket-port", "0"]);
  token = await mintToken(sim);
});
after(() => sim.stop());

const health = async () => {
  const res = await fetch(`${sim.appliance}/health`);
  return { status: res.status, services: ((await res.json()) as { services: Record<string, string> }).services };
};

describe("health", () => {
  test("start option and control endpoint switch services; removed services disappear", async () => {
    assert.equal((await health()).services.graphrag, "error");
    await control(sim, "/config", { services: { graphrag: "ok", ocr: null }, healthStatus: 503 });
    const after = await health();
    assert.equal(after.status, 503);
    assert.equal(after.services.graphrag, "ok");
    assert.ok(!("ocr" in after.services));
    await control(sim, "/config", { healthStatus: 200 });
  });

  test("the control endpoint refuses settings it does not know how to apply", async () => {
    const res = await fetch(`${sim.control}/config`, { method: "POST", body: JSON.stringify({ latencyMs: -5 }) });
    assert.equal(res.status, 400);
    assert.match(((await res.json()) as { error: string }).error, /latencyMs/);
  });
});

describe("documents", () => {
  test("copilot answers a plain request, with or without a token, with data lines ending with [DONE]", async () => {
    const request = (headers: Record<string, string>) => fetch(`${sim.appliance}/api/ai/copilot`, {
      method: "POST", headers: { "content-type": "application/json", ...headers },
      body: JSON.stringify({ system: "s", prompt: 'Improve this text\n\nText to modify: "ciao mondo"', stream: true }),
    });
    for (const headers of [{}, { "jwt-token": token }] as Record<string, string>[]) {
      const lines = (await (await request(headers)).text()).split("\n").filter(Boolean);
      assert.equal(lines.at(-1), "data: [DONE]");
      const text = lines.slice(0, -1).map((l) => (JSON.parse(l.slice("data: ".length)) as { text: string }).text).join("");
      assert.equal(text, "ciao mondo (migliorato)");
    }
  });

  test("a context file reaches its invocation, then generation reports sections as JSON text up to the new document", async () => {
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const headers = { "content-type": "application/json", "jwt-token": token };
    const fileId = await client.chat.bsonmutation.mutate();
    const invocationId = seedIds.invocation;
    await client.docTemplateInvocation.createFile.mutate({
      docTemplateId: seedIds.template, name: "dati.pdf", editorName: "Relazione Q4", vectorId: seedIds.vectorManuals, fileId, status: "loading",
      invocationId, fileRef: "65e400000000000000000001",
    });
    const pdf = { vectorId: seedIds.vectorManuals, fileId, name: "dati.pdf" };
    assert.equal((await fetch(`${sim.appliance}/pdf`, { method: "POST", headers, body: JSON.stringify(pdf) })).status, 404);
    const signed = await client.storage.generateV4UploadSignedUrl.mutate({ name: `${pdf.vectorId}-${fileId}-dati.pdf`, path: "pdfs/", contentType: "application/pdf" });
    await fetch(signed.url, { method: "PUT", headers: { "content-type": "application/pdf" }, body: "%PDF" });
    assert.equal((await fetch(`${sim.appliance}/pdf`, { method: "POST", headers, body: JSON.stringify(pdf) })).status, 200);
    assert.equal((await client.docTemplateInvocation.getInvocation.query(invocationId))?.files[0].file.status, "DONE");

    const socket: Socket = io(sim.appliance, { transports: ["polling", "websocket"] });
    const done = new Promise<Record<string, unknown>[]>((resolve) => {
      const seen: Record<string, unknown>[] = [];
      socket.on("task_update", (payload: unknown) => {
        assert.equal(typeof payload, "string");
        const message = JSON.parse(payload as string) as Record<string, unknown>;
        seen.push(message);
        if (message.status === "completed") resolve(seen);
      });
    });
    await new Promise<void>((resolve) => socket.once("connect", () => resolve()));
    const res = await fetch(`${sim.appliance}/api/ai/document-generation`, { method: "POST", headers, body: JSON.stringify({ id: invocationId, userId: seedIds.ada }) });
    const { taskId } = (await res.json()) as { taskId: string };
    const messages = (await done).filter((m) => m.task_id === taskId);
    socket.disconnect();
    const names = messages.map((m) => (m.task_data as { sectionName?: string }).sectionName).filter(Boolean);
    assert.deepEqual(names, ["Sintesi", "Prossimi passi"]);
    const editorId = (messages.at(-1)?.task_data as { editorId: string }).editorId;
    assert.match((await client.editor.get.query(editorId))?.data ?? "", /Sintesi/);

    const refused = await fetch(`${sim.appliance}/api/ai/document-generation`, { method: "POST", headers, body: JSON.stringify({ id: "unknown" }) });
    assert.ok(((await refused.json()) as { error?: string }).error);
  });
  test("a failing section stops the generation; a new request resumes after the written sections; a late socket hears nothing of the past", async () => {
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const headers = { "content-type": "application/json", "jwt-token": token };
    const template = await client.docTemplate.add.mutate({ name: "Lunga", desc: "" });
    const section = (id: string, name: string, top: boolean, time: number) =>
      ({ id, name, top, time, position: time, maxCaracter: 1000, prompt: "", argumentation: [], integration: [] });
    await client.docTemplate.save.mutate({ id: template.id, data: [section("t", "Lunga", true, 0), section("a", "Uno", false, 1), section("b", "Fail due", false, 2), section("c", "Tre", false, 3)] });
    const invocationId = await client.chat.bsonmutation.mutate();
    await client.docTemplateInvocation.upsetInvocation.mutate({ name: "Doc", docTemplateId: template.id, generationId: invocationId, argument: [], response: [] });

    const listen = () => {
      const socket: Socket = io(sim.appliance, { transports: ["polling", "websocket"] });
      const seen: Record<string, unknown>[] = [];
      socket.on("task_update", (payload: string) => seen.push(JSON.parse(payload) as Record<string, unknown>));
      return { socket, seen, connected: new Promise<void>((resolve) => socket.once("connect", () => resolve())) };
    };
    const run = async () => {
      const watcher = listen();
      await watcher.connected;
      const { taskId } = (await (await fetch(`${sim.appliance}/api/ai/document-generation`, { method: "POST", headers, body: JSON.stringify({ id: invocationId }) })).json()) as { taskId: string };
      const mine = () => watcher.seen.filter((m) => m.task_id === taskId);
      for (let waited = 0; !mine().some((m) => m.status === "completed" || m.status === "failed"); waited += 20) {
        if (waited > 5000) assert.fail("the generation never ended");
        await new Promise((r) => setTimeout(r, 20));
      }
      watcher.socket.disconnect();
      return { taskId, messages: mine() };
    };
    const first = await run();
    const failure = first.messages.at(-1) as { status: string; error: string; task_data: { sectionName: string; currentSection: number } };
    assert.deepEqual([failure.status, failure.task_data.sectionName, failure.task_data.currentSection], ["failed", "Fail due", 2]);
    assert.match(failure.error, /Fail due/);

    const late = listen();
    await late.connected;
    await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(late.seen, [], "nothing is sent again to a socket connecting later");
    late.socket.disconnect();

    const second = await run();
    const names = second.messages.map((m) => (m.task_data as { sectionName?: string }).sectionName).filter(Boolean);
    assert.deepEqual(names, ["Fail due", "Tre"]);
    const editorId = (second.messages.at(-1)?.task_data as { editorId: string }).editorId;
    assert.equal((await client.editor.get.query(editorId))?.data.match(/<h2>/g)?.length, 3);
  });
});

describe("long tasks", () => {
  const until = async (check: () => Promise<boolean>) => {
    for (let waited = 0; !(await check()); waited += 50) {
      if (waited > 5000) assert.fail("the task never finished");
      await new Promise((r) => setTimeout(r, 50));
    }
  };

  test("graph analysis runs to a summary and is not restarted by mistake", async () => {
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const id = seedIds.vectorContracts;
    await assert.rejects(client.vector.getGraphRAGSummary.query(id), /No completed analysis/);
    await client.vector.startGraphRAGAnalysis.mutate({ collectionId: id, forceReprocess: false });
    await until(async () => (await client.vector.getGraphRAGStatus.query(id)).status === "completed");
    assert.match((await client.vector.getGraphRAGSummary.query(id)).summary.summary_text, /Contratti/);
    await assert.rejects(client.vector.startGraphRAGAnalysis.mutate({ collectionId: id, forceReprocess: false }), /forceReprocess/);
  });

  test("template extraction answers at once for one page and in the background for more", async () => {
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const { id } = await client.docTemplate.add.mutate({ name: "Nuovo", desc: "d" });
    const page = (n: number) => ({ url: "data:image/png;base64,AAAA", page: n });
    const direct = await client.docTemplate.extractFromDocument.mutate({ documentImages: [page(1)], saveTemplate: true, templateId: id });
    assert.equal("taskId" in direct, false);
    const background = await client.docTemplate.extractFromDocument.mutate({ documentImages: [page(1), page(2)], saveTemplate: true, templateId: id });
    assert.ok("taskId" in background && background.taskId);
    await until(async () => ((await client.docTemplate.get.query(id))?.sectionGroups.length ?? 0) === 4);
    const failing = await client.docTemplate.extractFromDocument.mutate({
      documentImages: [page(1), page(2)], saveTemplate: true, templateId: id, extractionPreferences: { specialInstructions: "please fail" },
    });
    const detailed = await client.docTemplate.extractFromDocument.mutate({
      documentImages: [page(1), page(2)], saveTemplate: true, templateId: id, extractionPreferences: { extractionType: "detailed" },
    });
    assert.ok("taskId" in failing && "taskId" in detailed);
    // Only the detailed extraction adds sections: five of them.
    await until(async () => ((await client.docTemplate.get.query(id))?.sectionGroups.length ?? 0) === 9);
    await assert.rejects(client.docTemplate.extractFromDocument.mutate({ documentImages: [{ url: "https://x", page: 1 }], saveTemplate: true, templateId: id }), /data:/);
  });
});

describe("extra socket port", () => {
  test("a client on the socket port gets the appliance's events", async () => {
    const { socket: url } = JSON.parse(sim.firstLine) as { socket: string };
    const socket = io(url, { transports: ["websocket"] });
    try {
      await new Promise<void>((resolve) => socket.once("server_status", () => resolve()));
      // A socket that joins late first hears where earlier tests' generations stand: wait for ours.
      const got = new Promise<unknown>((resolve) =>
        socket.on("task_update", (update: { task_id?: string }) => update.task_id === "t1" && resolve(update)),
      );
      await control(sim, "/emit", { event: "task_update", payload: { task_id: "t1", status: "pending", task_data: {} } });
      assert.deepEqual(await got, { task_id: "t1", status: "pending", task_data: {} });
    } finally {
      socket.disconnect();
    }
  });
});

describe("persistence", () => {
  test("with --data, state written before SIGTERM is there after a restart", async () => {
    const dir = mkdtempSync(join(tmpdir(), "sim-data-"));
    try {
      const first = await startSim(["--data", dir]);
      const t = await mintToken(first);
      const id = await applianceClient(first, () => ({ "jwt-token": t })).chat.bson.query();
      await applianceClient(first, () => ({ "jwt-token": t })).chat.createCustomChat.mutate({ id, name: "Persistente" });
      assert.equal(await first.stop(), 0);

      const second = await startSim(["--data", dir]);
      const t2 = await mintToken(second);
      const chat = await applianceClient(second, () => ({ "jwt-token": t2 })).chat.getChat.query(id);
      assert.equal(chat?.name, "Persistente");
      assert.ok(chat?.createdAt instanceof Date);
      await second.stop();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
