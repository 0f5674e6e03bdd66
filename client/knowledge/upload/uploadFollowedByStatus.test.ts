// @vitest-environment node
import { EventEmitter } from "node:events";
import { afterAll, beforeAll, expect, it } from "vitest";
import { createAttachmentStatusStore, listenForTaskUpdates } from "../status/attachmentStatusStore";
import { uploadToKnowledgeBase } from "./applianceUploads";
import type { AuthenticatedRequest } from "./uploadOutcome";
import { json, parseForm, startTestServer, type TestServer } from "./testServer";

/** The appliance's socket: the upload route reports its work on it, as the real one does. */
const socket = new EventEmitter();
let server: TestServer;

beforeAll(async () => {
  server = await startTestServer();
  server.reply("/api/upload", (response, request) => {
    json(200, { success: true })(response, request);
    void parseForm(request).then((form) => {
      const task = { file_id: form.get("file_id"), collection_id: form.get("collection") };
      const updates = [
        { status: "uploading", task_data: { ...task, phase: "validation" } },
        { status: "processing", task_data: { ...task, phase: "embedding", current_page: 1, total_pages: 2 } },
        { status: "colpali_processing", task_data: { ...task, phase: "colpali" } },
        { status: "graphrag_processing", task_data: { ...task, phase: "graphrag" } },
        { status: "docling_processing", task_data: { ...task, phase: "docling" } },
        { status: "completed", task_data: { ...task, phase: "completed" } },
        { status: "graphrag_completed", task_data: task },
      ];
      // One after the other, each on its own turn: timers of different lengths may fire out of order.
      const emitFrom = (i: number) => {
        if (i >= updates.length) return;
        socket.emit("task_update", JSON.stringify(updates[i]));
        setTimeout(() => emitFrom(i + 1), 1);
      };
      setTimeout(() => emitFrom(0), 0);
    });
  });
});
afterAll(() => server.close());

const request: AuthenticatedRequest = (url, options = {}) => fetch(url, { method: options.method, body: options.body });

it("follows an uploaded file through every processing phase", async () => {
  const store = createAttachmentStatusStore();
  const seen: string[] = [];
  store.subscribe(() => {
    const entry = store.get("item-1");
    if (entry) seen.push(`${entry.status} ${entry.progress} ${entry.message}`);
  });
  const stop = listenForTaskUpdates(socket, store);

  const file = new File(["hello"], "notes.txt", { type: "text/plain" });
  const outcome = await uploadToKnowledgeBase(request, { baseUrl: server.url, collectionId: "col-1", fileId: "item-1", file });
  expect(outcome.status).toBe("uploaded");
  await expect.poll(() => store.get("item-1")?.message).toBe("Document processing completed successfully");
  stop();

  expect(seen).toEqual([
    "uploading 5 Uploading document...",
    "processing 45 Processing document... (Page 1/2)",
    "processing 60 Analyzing document content...",
    "processing 85 Building knowledge graph...",
    "processing 95 Converting to markdown...",
    "completed 100 Processing completed",
    "completed 100 Document processing completed successfully",
  ]);
  expect(socket.listenerCount("task_update")).toBe(0);
});
