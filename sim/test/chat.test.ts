import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { processDataStream } from "ai";
import { applianceClient, chatBody, control, mintToken, startSim, type Sim } from "./harness.ts";

let sim: Sim;
let token: string;
before(async () => {
  sim = await startSim();
  token = await mintToken(sim);
});
after(() => sim.stop());

const post = (body: unknown, headers: Record<string, string> = { "jwt-token": token }) =>
  fetch(`${sim.appliance}/api/ai/chat`, { method: "POST", headers: { "content-type": "application/json", ...headers }, body: JSON.stringify(body) });

/** Reads an answer with the `ai` package's own parser, recording which frame kinds arrived. */
async function read(res: Response) {
  const seen: string[] = [];
  const note = (kind: string) => async () => { seen.push(kind); };
  let text = "";
  const toolResults: unknown[] = [];
  await processDataStream({
    stream: res.body!,
    onTextPart: async (t) => { seen.push("text"); text += t; },
    onReasoningPart: note("reasoning"),
    onReasoningSignaturePart: note("reasoning_signature"),
    onRedactedReasoningPart: note("redacted_reasoning"),
    onSourcePart: note("source"),
    onFilePart: note("file"),
    onDataPart: note("data"),
    onErrorPart: async (e) => { throw new Error(e); },
    onToolCallStreamingStartPart: note("tool_call_streaming_start"),
    onToolCallDeltaPart: note("tool_call_delta"),
    onToolCallPart: note("tool_call"),
    onToolResultPart: async (r) => { seen.push("tool_result"); toolResults.push(r.result); },
    onMessageAnnotationsPart: note("message_annotations"),
    onFinishMessagePart: note("finish_message"),
    onFinishStepPart: note("finish_step"),
    onStartStepPart: note("start_step"),
  });
  return { seen: new Set(seen), text, toolResults };
}

describe("answer stream", () => {
  test("the all-frames answer parses with the reference reader and carries every frame kind but error", async () => {
    const res = await post(chatBody("66a000000000000000000001", "mostra tutti i frame"));
    assert.equal(res.status, 200);
    const { seen, text, toolResults } = await read(res);
    const kinds = ["text", "reasoning", "reasoning_signature", "redacted_reasoning", "source", "file", "data", "tool_call_streaming_start",
      "tool_call_delta", "tool_call", "tool_result", "message_annotations", "finish_message", "finish_step", "start_step"];
    assert.deepEqual(kinds.filter((k) => !seen.has(k)), []);
    assert.equal(text, "Il risultato è **42**.");
    assert.deepEqual(toolResults, [42]);
  });

  test("every tool of the catalogue has a script that the reference reader accepts", async () => {
    const cases: [string, RegExp][] = [
      ["che meteo fa", /"getWeather"/], ["cerca sul web", /"webSearch"/], ["fetch la pagina", /"fetch"/], ["calcola", /"calculate"/],
      ["ragiona", /"addAReasoningStep"/], ["crea un documento", /"createArtifact"/], ["cerca nei documenti", /"documentSearch[0-9a-f]{24}"/],
      ["usa il grafo", /"knowledgeGraphSearch[0-9a-f]{24}"/], ["usa il plugin", /"github_search_repositories"/], ["manda una email", /"confirmation_required"/],
    ];
    for (const [text, tool] of cases) {
      const body = await (await post(chatBody("66a000000000000000000002", text))).text();
      assert.match(body, tool, text);
      await read(new Response(body));
    }
  });

  test("broken answers: error frame, malformed frame and a dropped connection", async () => {
    await assert.rejects(read(await post(chatBody("66a000000000000000000003", "errore"))), /non è disponibile/);
    await assert.rejects(read(await post(chatBody("66a000000000000000000003", "malformato"))));
    await assert.rejects((await post(chatBody("66a000000000000000000003", "interrompi"))).text());
    await control(sim, "/config", { streamBreak: "drop" });
    await assert.rejects((await post(chatBody("66a000000000000000000003", "ciao"))).text());
    await control(sim, "/config", { streamBreak: "none" });
  });

  test("an artifact answer is followed by its saved state up to the finished document", async () => {
    await control(sim, "/config", { pipeline: { stepMs: 5 } });
    const chatId = "66a000000000000000000005";
    const { toolResults } = await read(await post(chatBody(chatId, "crea un documento sul trimestre")));
    const result = toolResults[0] as { success: boolean; invocationId: string; clientId: string; taskId: string };
    assert.equal(result.success, true);
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const ids = { chatId, invocationId: result.invocationId, clientId: result.clientId };
    let state = await client.artifactState.get.query(ids);
    for (let waited = 0; !state?.isCompleted; waited += 50) {
      if (waited > 5000) assert.fail("the artifact never completed");
      await new Promise((r) => setTimeout(r, 50));
      state = await client.artifactState.get.query(ids);
    }
    assert.deepEqual(state.completedSections, ["Introduzione", "Contesto", "Analisi", "Conclusioni"]);
    assert.match((await client.editor.get.query(state.editorId ?? ""))?.data ?? "", /Conclusioni/);
    await client.artifactState.markViewed.mutate(ids);
  });

  test("an answer stopped by the client keeps the chat and the user's message only", async () => {
    const chatId = "66a000000000000000000004";
    const abort = new AbortController();
    const res = await fetch(`${sim.appliance}/api/ai/chat`, {
      method: "POST", signal: abort.signal, headers: { "content-type": "application/json", "jwt-token": token }, body: JSON.stringify(chatBody(chatId, "rispondi lento")),
    });
    await res.body!.getReader().read();
    abort.abort();
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    for (let waited = 0; !(await client.chat.getChat.query(chatId)); waited += 100) {
      if (waited > 5000) assert.fail("the stopped turn was never recorded");
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.deepEqual((await client.chat.getMessage.query(chatId)).map((m) => m.role), ["user"]);
  });

  test("bad requests are refused before any stream", async () => {
    const cases: [string, unknown, Record<string, string>, number, RegExp][] = [
      ["no token", chatBody("x", "ciao"), {}, 401, /Unauthorized/],
      ["expired token", chatBody("x", "ciao"), { "jwt-token": await mintToken(sim, { expiresIn: -1 }) }, 401, /expired/],
      ["no enabledTools", { ...chatBody("x", "ciao"), enabledTools: undefined }, { "jwt-token": token }, 400, /enabledTools/],
      ["no messages", { ...chatBody("x", "ciao"), messages: [] }, { "jwt-token": token }, 400, /messages/],
    ];
    for (const [name, body, headers, status, message] of cases) {
      const res = await post(body, headers);
      assert.equal(res.status, status, name);
      assert.match(await res.text(), message, name);
    }
  });
});
