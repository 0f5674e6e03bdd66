// Envelope coding against the superjson package on realistic payloads, measured in the same run.
// Prints one line per payload and an overall ratio (ours / reference time; below 1 is faster).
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

const payloads: [string, unknown][] = [
  ["chat message list (200)", chatMessages(200)],
  ["collections with nested records (100)", nestedRecords(100)],
  ["sidebar lists (2 x 30)", { chats: nestedRecords(30).map(({ id, name, createdAt, updatedAt }) => ({ id, name, createdAt, updatedAt })), editors: chatMessages(30) }],
];

function timeOf(run: () => void, minMs = 400): number {
  for (let i = 0; i < 20; i++) run();
  let rounds = 0;
  const begin = performance.now();
  let elapsed = 0;
  while (elapsed < minMs) {
    run();
    rounds++;
    elapsed = performance.now() - begin;
  }
  return elapsed / rounds;
}

let oursTotal = 0;
let theirsTotal = 0;
for (const [name, value] of payloads) {
  const ours = timeOf(() => decode(JSON.parse(JSON.stringify(encode(value)))));
  const theirs = timeOf(() => superjson.deserialize(JSON.parse(JSON.stringify(superjson.serialize(value)))));
  oursTotal += ours;
  theirsTotal += theirs;
  console.log(`transport: ${name}: encode+decode ${(ours * 1000).toFixed(0)} µs vs superjson ${(theirs * 1000).toFixed(0)} µs, ratio ${(ours / theirs).toFixed(2)}`);
}
console.log(`transport: envelope ratio (ours / superjson, goal <= 1.00): ${(oursTotal / theirsTotal).toFixed(2)}`);
