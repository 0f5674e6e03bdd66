// The generation screen's questions and progress bar following a generation of `?sections=N`
// sections whose "task_update" messages arrive 100 per second through the real progress reducer.
// Records React's commit times (profiling build) and every long task.
import { Profiler, useCallback, useReducer, useState } from "react";
import { createRoot } from "react-dom/client";
import { GenerationBar } from "../../client/documents/invocations/GenerationBar";
import { generationReducer, restoredGeneration } from "../../client/documents/invocations/generationProgress";
import type { InvocationForm } from "../../client/documents/invocations/invocationForm";
import { SectionQuestions } from "../../client/documents/invocations/SectionQuestions";
import type { Section } from "../../client/documents/templates/sections";
import { publishCommitFigures, sendAtRate } from "../messageRun";

const params = new URLSearchParams(location.search);
const SECTIONS = Number(params.get("sections") ?? 60);
const RATE = 100;
const SECONDS = Number(params.get("seconds") ?? 5);
const TASK = "bench-task";

const item = (id: string, name: string, i: number) => ({ id, name, time: new Date(1_700_000_000_000 + i).toISOString() });
const sections: Section[] = Array.from({ length: SECTIONS + 1 }, (_, i) => ({
  id: `s${i}`, documentTemplateId: "t", position: i, modelId: null, name: i === 0 ? "Relazione" : `Sezione ${i}`, top: i === 0, time: i,
  maxCaracter: 1000, prompt: "",
  integration: [item(`q${i}a`, `Domanda ${i}.1`, 1), item(`q${i}b`, `Domanda ${i}.2`, 2)],
  argumentation: [item(`k${i}a`, `Punto ${i}.1`, 1), item(`k${i}b`, "", 2)],
}));

const commits: number[] = [];
let recording = false;
let dispatchMessage: (payload: unknown) => void = () => {};

function Page() {
  const [form, setForm] = useState<InvocationForm>({ name: "Relazione", answers: {}, choices: {} });
  const [generation, dispatch] = useReducer(generationReducer, null, () => generationReducer(restoredGeneration(null, true), { type: "started", taskId: TASK }));
  dispatchMessage = (payload) => dispatch({ type: "message", payload });
  const onAnswer = useCallback((id: string, text: string) => setForm((value) => ({ ...value, answers: { ...value.answers, [id]: text } })), []);
  const onChoose = useCallback((id: string, checked: boolean) => setForm((value) => ({ ...value, choices: { ...value.choices, [id]: checked } })), []);
  return (
    <Profiler id="page" onRender={(_id, phase, duration) => recording && phase !== "mount" && commits.push(duration)}>
      <div className="flex flex-col overflow-auto">
        <div className="mx-auto w-full max-w-3xl space-y-4 px-6 py-8">
          <SectionQuestions sections={sections} answers={form.answers} choices={form.choices} onAnswer={onAnswer} onChoose={onChoose} />
        </div>
        <GenerationBar generation={generation} name={form.name} onName={(name) => setForm((value) => ({ ...value, name }))} onSend={() => {}} />
      </div>
    </Profiler>
  );
}

const longTasks: PerformanceEntry[] = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });
createRoot(document.getElementById("root")!).render(<Page />);

const TOTAL = RATE * SECONDS;
function message(n: number) {
  const current = Math.min(SECTIONS, 1 + Math.floor((n / TOTAL) * SECTIONS));
  return JSON.stringify({
    task_id: TASK, task_name: "document_generation", status: "processing",
    task_data: { message: `Generando: Sezione ${current} (${n})`, currentSection: current, totalSections: SECTIONS, sectionName: `Sezione ${current}` },
  });
}

async function run() {
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const started = performance.now();
  recording = true;
  const sent = await sendAtRate(RATE, TOTAL, (n) => dispatchMessage(message(n)));
  recording = false;
  await new Promise((resolve) => setTimeout(resolve, 200));
  const longTaskStarts = longTasks.filter((task) => task.startTime >= started).map((task) => Math.round(task.startTime - started));
  publishCommitFigures(commits, longTasks, started, { messages: sent, longTaskStarts });
}
void run();
