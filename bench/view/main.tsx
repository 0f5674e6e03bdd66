// Streams a long answer into the chat list through a real ChatEngine and records, per published
// frame, React's commit time (profiling build) and every long task. `?messages=N` seeds the chat;
// `?open` only opens it and records when its bottom is drawn.
import { Profiler, useSyncExternalStore } from "react";
import { createRoot } from "react-dom/client";
import { ChatEngine } from "../../client/chat/engine/chatEngine";
import type { ChatMessage } from "../../client/chat/engine/types";
import { PureMessages } from "../../client/chat/view/PureMessages";
import "./view.css";

const FRAMES = 600;
const query = new URLSearchParams(location.search);
const seeded = Number(query.get("messages") ?? 0);

function history(count: number): ChatMessage[] {
  return Array.from({ length: count }, (_, i) => {
    const role = i % 2 === 0 ? "user" : "assistant";
    const text =
      role === "user"
        ? `Domanda numero ${i}: come funziona **questo**?`
        : `Risposta ${i}.\n\n- punto uno con \`codice\`\n- punto due con un [link](https://example.com/${i})\n\n| a | b |\n|---|---|\n| ${i} | ${i * 2} |`;
    return { id: `m${i}`, role, content: text, parts: [{ type: "text", text }] };
  });
}

/** The answer's frames: a short reasoning, then text one token at a time with paragraph breaks. */
function answerLines(): string[] {
  const lines = ['f:{"messageId":"answer"}'];
  for (let i = 0; i < 40; i++) lines.push(`g:${JSON.stringify(` pensiero${i}`)}`);
  for (let i = 0; lines.length < FRAMES; i++) lines.push(`0:${JSON.stringify(i % 25 === 24 ? ".\n\n" : ` parola${i}`)}`);
  lines.push('e:{"finishReason":"stop","isContinued":false}', 'd:{"finishReason":"stop"}');
  return lines;
}

/** The appliance's answer, one frame per task, as a network would deliver it. */
function answerResponse(): Response {
  const encoder = new TextEncoder();
  const lines = answerLines();
  let next = 0;
  const body = new ReadableStream<Uint8Array>({
    pull: (controller) =>
      new Promise<void>((resolve) =>
        setTimeout(() => {
          if (next < lines.length) controller.enqueue(encoder.encode(`${lines[next++]}\n`));
          else controller.close();
          resolve();
        }, 0),
      ),
  });
  return new Response(body, { status: 200 });
}

const engine = new ChatEngine("bench", history(seeded), { api: "/api/ai/chat", request: async () => answerResponse() });
const commits: number[] = [];
let recording = false;

function Chat() {
  const state = useSyncExternalStore(engine.subscribe, engine.getState);
  return (
    <Profiler id="messages" onRender={(_id, phase, actualDuration) => recording && phase !== "mount" && commits.push(actualDuration)}>
      <PureMessages chatId="bench" messages={state.messages} status={state.status} boxAddress="http://box.test" />
    </Profiler>
  );
}

const longTasks: PerformanceEntry[] = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });

const list = () => document.querySelector<HTMLElement>('[data-testid="messages"]');
/** The list is at its bottom with the message at `index` drawn (the greeting for an empty chat). */
function endDrawn(index: number): boolean {
  const element = list();
  if (!element) return false;
  const drawn = index < 0 ? element.textContent?.includes("Ciao da Veltrium!") : element.querySelector(`[data-index="${index}"]`) !== null;
  return drawn === true && element.scrollHeight - element.scrollTop - element.clientHeight <= 10;
}
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

/** From the data being there to the frame that shows the chat's end. */
async function open() {
  const started = performance.now();
  createRoot(document.getElementById("root")!).render(<Chat />);
  while (!endDrawn(seeded - 1)) await nextFrame();
  await nextFrame();
  const openMs = performance.now() - started;
  await new Promise((resolve) => setTimeout(resolve, 500));
  (window as unknown as { benchResult: unknown }).benchResult = { status: "ready", openMs };
}

async function run() {
  createRoot(document.getElementById("root")!).render(<Chat />);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const started = performance.now();
  recording = true;
  engine.send("scrivi una risposta lunga", [], { boxAddress: "", enabledTools: {} as never, vector: [], chatVectors: [] });
  await new Promise<void>((resolve) => {
    const off = engine.subscribe(() => {
      if (engine.getState().status === "ready" || engine.getState().status === "error") {
        off();
        resolve();
      }
    });
  });
  recording = false;
  await new Promise((resolve) => setTimeout(resolve, 200));
  const sorted = [...commits].sort((a, b) => a - b);
  const tasks = longTasks.filter((task) => task.startTime >= started);
  (window as unknown as { benchResult: unknown }).benchResult = {
    status: engine.getState().status,
    commits: sorted.length,
    medianCommitMs: sorted[Math.floor(sorted.length / 2)] ?? 0,
    longestCommitMs: sorted.at(-1) ?? 0,
    longestTaskMs: Math.max(0, ...tasks.map((task) => task.duration)),
    longTasks: tasks.length,
    longTaskAt: tasks.map((task) => [Math.round(task.startTime - started), Math.round(task.duration)]),
    followed: endDrawn(seeded + 1),
    totalMs: performance.now() - started,
  };
}
void (query.has("open") ? open() : run());
