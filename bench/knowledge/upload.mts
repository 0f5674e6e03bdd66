// 2,000 small files through the page's upload run against a loopback server: peak heap growth and
// the most requests in flight, against the growth of reading every file into memory at once.
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { uploadToKnowledgeBase } from "../../client/knowledge/upload/applianceUploads";
import { BATCH_SIZE, planUploads } from "../../client/knowledge/page/uploadPlan";
import { UploadRun } from "../../client/knowledge/page/uploadRun";

const FILES = 2000;
const SIZE = 4096;
const gc = (globalThis as { gc?: () => void }).gc ?? (() => {});
const heap = () => process.memoryUsage().heapUsed;

let inFlight = 0;
let peakInFlight = 0;
const server = createServer((req, res) => {
  inFlight++;
  peakInFlight = Math.max(peakInFlight, inFlight);
  req.resume();
  req.on("end", () =>
    setTimeout(() => {
      inFlight--;
      res.writeHead(200, { "content-type": "application/json" }).end('{"success":true}');
    }, 1),
  );
});
await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
const baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;

const files = Array.from({ length: FILES }, (_, i) => {
  const file = new File([new Uint8Array(SIZE).fill(i % 251)], `file-${i}.txt`, { type: "text/plain" });
  Object.defineProperty(file, "webkitRelativePath", { value: `Cartella/sotto-${i % 20}/file-${i}.txt` });
  return file;
});

async function peakGrowth(work: () => Promise<void>): Promise<number> {
  gc();
  const start = heap();
  let peak = start;
  const sampler = setInterval(() => (peak = Math.max(peak, heap())), 5);
  await work();
  clearInterval(sampler);
  peak = Math.max(peak, heap());
  return (peak - start) / 1024 / 1024;
}

const readAll = await peakGrowth(async () => {
  const buffers = await Promise.all(files.map((file) => file.arrayBuffer()));
  if (buffers.length !== FILES) throw new Error("read");
});

const run = new UploadRun({
  send: (item, signal) =>
    uploadToKnowledgeBase((url, options) => fetch(url, options), { baseUrl, signal, collectionId: "c1", fileId: item.id, file: item.file, relativePath: item.webkitRelativePath }),
});
const uploaded = await peakGrowth(
  () =>
    new Promise<void>((resolve) => {
      run.subscribe(() => {
        if (!run.getState().isUploading) resolve();
      });
      run.uploadFiles(planUploads(files, Date.now()));
    }),
);
server.close();

const state = run.getState();
console.log(`baseline, every file read into memory at once: heap growth ${readAll.toFixed(1)} MB`);
console.log(`upload of ${FILES} files of ${SIZE} bytes: ${state.uploadedFiles} uploaded, ${state.failedFiles} failed; peak heap growth ${uploaded.toFixed(1)} MB; at most ${peakInFlight} requests in flight (bound ${BATCH_SIZE})`);
console.log(`heap growth, upload / reading everything: ${(uploaded / Math.max(readAll, 0.01)).toFixed(2)}x`);
console.log(`goals: heap growth under 50 MB ${uploaded < 50 ? "met" : "missed"}; in flight within the bound ${peakInFlight <= BATCH_SIZE ? "met" : "missed"}`);
