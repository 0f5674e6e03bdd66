// A collection of 5,000 files on the knowledge base's card grid and progress block, receiving 200
// "task_update" messages per second through the page's own status hook (`?updates=1`), against the
// same page re-rendered at the same rate with nothing new (`?updates=0`). Records React's commit
// times (profiling build) and every long task.
import { Profiler, useMemo, useReducer } from "react";
import { createRoot } from "react-dom/client";
import type { TaskUpdateSource } from "../../client/knowledge/status/attachmentStatusStore";
import { useDocumentAttachmentStatus } from "../../client/knowledge/status/useDocumentAttachmentStatus";
import { FileProgress } from "../../client/knowledge/page/FileProgress";
import type { FolderEntry } from "../../client/knowledge/page/folderEntries";
import { calculateUnifiedFileStats } from "../../client/knowledge/page/fileStats";
import { mergeFileList, sortFileList } from "../../client/knowledge/page/mergedList";
import { VectorFileList } from "../../client/knowledge/page/VectorFileList";
import { publishCommitFigures, sendAtRate } from "../messageRun";
import "./view.css";

const FILES = Number(new URLSearchParams(location.search).get("files") ?? 5000);
const RATE = 200;
const SECONDS = Number(new URLSearchParams(location.search).get("seconds") ?? 5);
const updates = new URLSearchParams(location.search).get("updates") === "1";

const serverEntries: FolderEntry[] = Array.from({ length: FILES }, (_, i) => ({
  id: `f${i}`, name: `documento-${i}.pdf`, absolutePath: `/dataai/c1/documento-${i}.pdf`, sizeMB: 1.5, isDir: false, fileCount: 0,
  status: "processing", colpaliStatus: "in_progress", graphragStatus: "none", colpaliProgress: 10, client_id: `u${i}`,
}));
const entries = sortFileList(mergeFileList({ collectionId: "c1", folder: "", localItems: [], serverEntries, firstSeen: () => 0 }));
const listeners = new Set<(payload: unknown) => void>();
const socket: TaskUpdateSource = { on: (_event, listener) => listeners.add(listener), off: (_event, listener) => listeners.delete(listener) };
const send = (payload: unknown) => listeners.forEach((listener) => listener(payload));
const none = new Set<string>();
const noop = () => {};
let tick: () => void = noop;
const commits: number[] = [];
let recording = false;

function Page() {
  const { attachmentStatuses: statuses } = useDocumentAttachmentStatus(socket, { perFrame: true });
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  tick = rerender;
  const unified = useMemo(() => calculateUnifiedFileStats(entries, statuses, undefined, "none"), [statuses]);
  return (
    <Profiler id="page" onRender={(_id, phase, duration) => recording && phase !== "mount" && commits.push(duration)}>
      <div className="relative min-h-0 flex-1 overflow-auto">
        <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
          {unified.showProgress && <FileProgress figures={unified.figures} />}
          <VectorFileList entries={entries} statuses={statuses} retryable={none} address="http://box.test" onOpenFolder={noop} onOpenFile={noop} onRetry={noop} onDismiss={noop} />
        </div>
      </div>
    </Profiler>
  );
}

const longTasks: PerformanceEntry[] = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });
createRoot(document.getElementById("root")!).render(<Page />);

function message(n: number) {
  const file = (n * 7919) % FILES;
  const progress = 10 + (n % 80);
  return { task_id: `t${file}`, status: "processing", task_data: { client_id: `u${file}`, collection_id: "c1", progress, message: `Processing page ${n % 10}/10` } };
}

async function run() {
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const started = performance.now();
  recording = true;
  const sent = await sendAtRate(RATE, RATE * SECONDS, (n) => (updates ? send(message(n)) : tick()));
  recording = false;
  await new Promise((resolve) => setTimeout(resolve, 200));
  publishCommitFigures(commits, longTasks, started, { messages: sent, totalMs: performance.now() - started });
}
void run();
