// Answer-stream folding and partial tool-argument repair against the reference reader of the
// `ai` package (major 4), measured in the same run. Prints "reference / ours" speed-ups.
// Run from the repository root: client/node_modules/.bin/tsx bench/stream/run.ts
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { foldAnswerStream } from "../../client/chat/engine/stream";
import { PartialJsonReader } from "../../client/chat/engine/partialJsonReader";

const clientDir = fileURLToPath(new URL("../../client/", import.meta.url));
const reference = createRequire(clientDir + "package.json")("@ai-sdk/ui-utils") as {
  callChatApi(options: Record<string, unknown>): Promise<unknown>;
  parsePartialJson(text: string): { value: unknown };
  formatDataStreamPart(type: string, value: unknown): string;
};
const frame = reference.formatDataStreamPart;

/** A 20,000-frame answer: reasoning, text, streamed tool calls with results, over several steps. */
function answerFrames(total: number): string[] {
  const lines: string[] = [];
  let step = 0;
  let call = 0;
  while (lines.length < total) {
    lines.push(frame("start_step", { messageId: `msg-${step}` }));
    // Models stream about one token (a few characters) per frame.
    for (let i = 0; i < 40; i++) lines.push(frame("reasoning", ` step${i}`));
    for (let i = 0; i < 150; i++) lines.push(frame("text", i % 12 === 11 ? ".\n\n" : ` word${i}`));
    const toolCallId = `call-${call++}`;
    const args = JSON.stringify({ query: "weather and news for the week ".repeat(3), limit: 10 });
    lines.push(frame("tool_call_streaming_start", { toolCallId, toolName: "webSearch" }));
    for (let i = 0; i < args.length; i += 8) lines.push(frame("tool_call_delta", { toolCallId, argsTextDelta: args.slice(i, i + 8) }));
    lines.push(frame("tool_call", { toolCallId, toolName: "webSearch", args: JSON.parse(args) }));
    lines.push(frame("tool_result", { toolCallId, result: JSON.stringify([{ url: "https://example.org/a" }]) }));
    lines.push(frame("finish_step", { finishReason: "tool-calls", isContinued: false }));
    step++;
  }
  lines.length = total - 1;
  lines.push(frame("finish_message", { finishReason: "stop", usage: { promptTokens: 10, completionTokens: 20 } }));
  return lines;
}

/** The answer's bytes in network-sized chunks, each ending at a line feed like a flushed server write. */
function chunked(lines: string[]): Uint8Array[] {
  const encoder = new TextEncoder();
  const chunks: Uint8Array[] = [];
  for (let i = 0; i < lines.length; i += 20) chunks.push(encoder.encode(lines.slice(i, i + 20).join("")));
  return chunks;
}

const streamOf = (chunks: Uint8Array[]) =>
  new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(chunk);
      controller.close();
    },
  });

async function oursFold(chunks: Uint8Array[]): Promise<number> {
  let updates = 0;
  await foldAnswerStream(streamOf(chunks), { onUpdate: () => updates++ });
  return updates;
}

async function referenceFold(chunks: Uint8Array[]): Promise<number> {
  let updates = 0;
  await reference.callChatApi({
    api: "http://127.0.0.1/api/ai/chat",
    body: {},
    streamProtocol: "data",
    abortController: () => null,
    restoreMessagesOnFailure: () => undefined,
    onUpdate: () => updates++,
    onFinish: () => undefined,
    fetch: async () => new Response(streamOf(chunks)),
  });
  return updates;
}

function oursRepair(deltas: string[]): unknown {
  const reader = new PartialJsonReader();
  let value: unknown;
  for (const delta of deltas) value = reader.append(delta);
  return value;
}

function referenceRepair(deltas: string[]): unknown {
  let text = "";
  let value: unknown;
  for (const delta of deltas) {
    text += delta;
    value = reference.parsePartialJson(text).value;
  }
  return value;
}

/** Median wall time of `runs` runs, after `warmUps` untimed ones. */
async function median(runs: number, task: () => unknown, warmUps = 1): Promise<number> {
  for (let i = 0; i < warmUps; i++) await task();
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await task();
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

/** A tool argument of about `size` characters: a document body with some structure, as 1-character deltas. */
function argumentDeltas(size: number): string[] {
  const paragraph = "Paragrafo con testo \"citato\", numeri 12.5e3 e caratteri àèì.\\n";
  const sections: { title: string; body: string }[] = [];
  let length = 0;
  for (let i = 0; length < size; i++) {
    const section = { title: `Sezione ${i}`, body: paragraph.repeat(40) };
    sections.push(section);
    length += JSON.stringify(section).length;
  }
  return [...JSON.stringify({ documentTitle: "Relazione", sections, draft: true })];
}

async function main(): Promise<void> {
  const runs = Number(process.env.BENCH_RUNS ?? 5);
  const frames = answerFrames(20_000);
  const chunks = chunked(frames);
  const counts = new Set<number>();
  const foldOurs = await median(runs, async () => counts.add(await oursFold(chunks)));
  // The reference deep-copies the whole message per frame: one run takes seconds, so it runs once.
  const foldReference = await median(1, async () => counts.add(await referenceFold(chunks)), 0);
  if (counts.size !== 1) throw new Error("the two readers published different numbers of updates");
  console.log(
    `stream fold, ${frames.length} frames: ours ${foldOurs.toFixed(1)} ms, reference ${foldReference.toFixed(1)} ms, ` +
      `speed-up ${(foldReference / foldOurs).toFixed(1)}x (goal >= 3x)`,
  );

  const small = argumentDeltas(20_000);
  if (JSON.stringify(oursRepair(small)) !== JSON.stringify(referenceRepair(small))) throw new Error("repairs differ");
  const repairOurs = await median(runs, () => oursRepair(small));
  const repairReference = await median(Math.min(runs, 3), () => referenceRepair(small));
  console.log(
    `argument repair, ${small.length} one-character deltas: ours ${repairOurs.toFixed(1)} ms, reference ${repairReference.toFixed(1)} ms, ` +
      `speed-up ${(repairReference / repairOurs).toFixed(1)}x (goal >= 10x)`,
  );

  const large = argumentDeltas(200_000);
  const repairLarge = await median(runs, () => oursRepair(large));
  console.log(
    `argument repair, ${large.length} one-character deltas: ours ${repairLarge.toFixed(1)} ms, ` +
      `${(repairLarge / repairOurs).toFixed(1)}x the time for ${(large.length / small.length).toFixed(1)}x the text (linear would be equal)`,
  );
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
