// Envelope coding against the superjson package on realistic payloads, measured in the same run.
// Prints our speed relative to the reference for each payload (reference time / ours; goal ≥ 1 on each).
// Run: client/node_modules/.bin/tsx bench/transport/run.ts
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { encode, decode } from "../../client/core/transport/envelope";

const clientDir = fileURLToPath(new URL("../../client/", import.meta.url));
const superjson = createRequire(clientDir + "package.json")("superjson") as {
  serialize(v: unknown): { json: unknown; meta?: unknown };
  deserialize(v: unknown): unknown;
};

function chatMessages(count: number) {
  const start = Date.UTC(2025, 0, 1);
  return Array.from({ length: count }, (_, i) => ({
    id: `msg-${i}`,
    role: i % 2 ? "assistant" : "user",
    content: "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ".repeat(4),
    createdAt: new Date(start + i * 60_000),
    parts: [
      { type: "text", text: "Answer part " + i },
      { type: "tool-invocation", toolInvocation: { toolCallId: `c${i}`, toolName: "search", args: { q: "x" }, state: "result", result: { hits: [1, 2, 3] } } },
    ],
    annotations: i % 5 === 0 ? undefined : [{ score: i / 3 }],
  }));
}

function nestedRecords(count: number) {
  return Array.from({ length: count }, (_, i) => ({
    id: `vec-${i}`,
    name: `Collection ${i}`,
    createdAt: new Date(1_700_000_000_000 + i),
    updatedAt: i % 3 ? new Date(1_700_000_500_000 + i) : null,
    owner: { id: "u1", name: "Ada", company: { name: "Acme", boxAdress: undefined } },
    folders: [{ name: "a", files: [{ name: "f.pdf", size: 1024 * i, uploadedAt: new Date(1_700_000_000_000) }] }],
    tags: new Set(["x", "y"]),
  }));
}

// Stored conversations as the appliance keeps them: most optional members absent, dates
// everywhere, tag sets and per-user maps.
function conversations(count: number, messagesEach = 8) {
  const start = Date.UTC(2025, 2, 1);
  return Array.from({ length: count }, (_, i) => ({
    id: `chat-${i}`,
    title: i % 4 ? `Conversation ${i}` : undefined,
    createdAt: new Date(start + i * 3_600_000),
    updatedAt: i % 3 ? new Date(start + i * 3_600_000 + 60_000) : undefined,
    archivedAt: undefined,
    folderId: undefined,
    vectorId: i % 5 ? undefined : `vec-${i}`,
    customChatId: undefined,
    tags: new Set(i % 2 ? ["work", "draft"] : ["personal"]),
    readBy: new Map<string, Date | undefined>([
      ["u1", new Date(start + i * 1000)],
      ["u2", undefined],
    ]),
    toolSettings: new Map([
      ["search", { enabled: true, limit: undefined, lastUsedAt: new Date(start) }],
      ["code", { enabled: false, limit: 3, lastUsedAt: undefined }],
    ]),
    messages: Array.from({ length: messagesEach }, (_, j) => ({
      id: `m-${i}-${j}`,
      role: j % 2 ? "assistant" : "user",
      content: "Quanto costa il piano annuale? ".repeat(3),
      createdAt: new Date(start + i * 3_600_000 + j * 30_000),
      editedAt: undefined,
      reasoning: j % 2 ? "Looking at the pricing table." : undefined,
      toolInvocations: undefined,
      attachments: j === 0 ? [{ name: "offerta.pdf", size: 20480, uploadedAt: new Date(start + i) }] : undefined,
      annotations: undefined,
      feedback: undefined,
      seenBy: new Set(j % 2 ? ["u1"] : []),
      reactions: new Map<string, Date | undefined>([["u1", new Date(start + j)], ["u2", undefined]]),
    })),
  }));
}

const payloads: [string, unknown][] = [
  ["conversation records (60)", conversations(60)],
  ["chat message list (200)", chatMessages(200)],
  ["collections with nested records (100)", nestedRecords(100)],
  ["large response: 10 conversations x 200 messages", conversations(10, 200)],
  ["sidebar lists (2 x 30)", { chats: nestedRecords(30).map(({ id, name, createdAt, updatedAt }) => ({ id, name, createdAt, updatedAt })), editors: chatMessages(30) }],
];

// Our coder and the reference take turns, so a change in the machine's load hits both alike;
// the result is the median of the rounds for each.
function timesOf(runs: (() => void)[], rounds = 15, minMs = 60): number[] {
  for (const run of runs) for (let i = 0; i < 10; i++) run();
  const samples = runs.map(() => [] as number[]);
  for (let round = 0; round < rounds; round++) {
    runs.forEach((run, k) => {
      let count = 0;
      const begin = performance.now();
      let elapsed = 0;
      while (elapsed < minMs) {
        run();
        count++;
        elapsed = performance.now() - begin;
      }
      samples[k].push(elapsed / count);
    });
  }
  return samples.map((xs) => xs.sort((x, y) => x - y)[Math.floor(xs.length / 2)]);
}

// Both with the JSON text step the wire adds and without it (the coders' own work alone).
let slowest = Infinity;
for (const [name, value] of payloads) {
  const [ours, theirs, oursInMemory, theirsInMemory] = timesOf([
    () => decode(JSON.parse(JSON.stringify(encode(value)))),
    () => superjson.deserialize(JSON.parse(JSON.stringify(superjson.serialize(value)))),
    () => decode(encode(value)),
    () => superjson.deserialize(superjson.serialize(value)),
  ]);
  const rows = [
    ["encode+decode with JSON text", ours, theirs],
    ["encode+decode in memory", oursInMemory, theirsInMemory],
  ] as const;
  for (const [way, a, b] of rows) {
    slowest = Math.min(slowest, b / a);
    console.log(`transport: ${name}: ${way} ${(a * 1000).toFixed(0)} µs vs superjson ${(b * 1000).toFixed(0)} µs, speed ${(b / a).toFixed(2)}×`);
  }
}
console.log(`transport: envelope speed vs superjson on the slowest payload ${slowest.toFixed(2)}× (goal ≥ 1.00× on every payload, with and without the JSON text) ${slowest >= 1 ? "met" : "MISSED"}`);
