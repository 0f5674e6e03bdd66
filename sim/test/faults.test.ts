import { after, before, beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { seedIds } from "../src/state/seed.ts";
import { applianceClient, control, mintToken, startSim, type Sim } from "./harness.ts";

let sim: Sim;
let token: string;
const client = () => applianceClient(sim, () => ({ "jwt-token": token }));
const note = async () => (await client().editor.get.query(seedIds.editorNotes))?.data;
const save = (data: string) => client().editor.update.mutate({ id: seedIds.editorNotes, data });
const arm = (faults: Record<string, unknown>) => control(sim, "/config", { faults });
const log = async () => (await control(sim, "/log")) as { path: string; procedures: string[]; fault?: string }[];

before(async () => {
  sim = await startSim();
  token = await mintToken(sim);
});
beforeEach(() => control(sim, "/reset", {}));
after(() => sim.stop());

describe("network faults of the control endpoint", () => {
  test("the catalogue lists every procedure of both servers with its kind, and the HTTP endpoints", async () => {
    const { procedures, endpoints } = (await control(sim, "/procedures")) as { procedures: { path: string; kind: string; server: string }[]; endpoints: string[] };
    const find = (path: string) => procedures.find((p) => p.path === path);
    assert.deepEqual(find("editor.update"), { path: "editor.update", kind: "mutation", server: "appliance" });
    assert.deepEqual(find("chat.getLast"), { path: "chat.getLast", kind: "query", server: "appliance" });
    assert.deepEqual(find("auth.user.updateUser"), { path: "auth.user.updateUser", kind: "mutation", server: "account" });
    assert.ok(endpoints.includes("POST /api/upload") && endpoints.includes("POST /api/ai/chat"), String(endpoints));
  });

  for (const [mode, applied] of [["error", false], ["drop", false], ["lost", true]] as const) {
    test(`${mode}: the call fails once, ${applied ? "after" : "without"} being applied, then trying again works`, async () => {
      await arm({ "editor.update": { mode } });
      await assert.rejects(save("primo"));
      assert.equal((await note()) === "primo", applied);
      await save("secondo");
      assert.equal(await note(), "secondo");
      assert.deepEqual((await log()).filter((e) => e.procedures.includes("editor.update")).map((e) => e.fault ?? "ok"), [mode, "ok"]);
    });
  }

  test("a count-limited fault fails that many calls; an HTTP path fails the same way", async () => {
    await arm({ "editor.update": { mode: "drop", count: 2 }, "/api/upload": { mode: "error", status: 503 } });
    await assert.rejects(save("uno"));
    await assert.rejects(save("due"));
    await save("tre");
    const upload = await fetch(`${sim.appliance}/api/upload`, { method: "POST", headers: { "jwt-token": token } });
    assert.equal(upload.status, 503);
    assert.deepEqual((await control(sim, "/config") as { faults: object }).faults, {});
  });

  test("a hanging call stays open until released, then fails unapplied", async () => {
    await arm({ "editor.update": { mode: "hang" } });
    const pending = save("appeso");
    let settled = false;
    void pending.catch(() => { settled = true; });
    while (((await control(sim, "/config")) as { hanging: number }).hanging === 0) await new Promise((r) => setTimeout(r, 20));
    assert.equal(settled, false);
    assert.deepEqual(await control(sim, "/faults/release", {}), { released: 1 });
    await assert.rejects(pending);
    assert.notEqual(await note(), "appeso");
  });
});
