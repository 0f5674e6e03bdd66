import { describe, expect, it, vi } from "vitest";
import type { StoredFile } from "../../knowledge/upload/applianceUploads";
import type { UploadOutcome } from "../../knowledge/upload/uploadOutcome";
import { followRecords } from "./attachmentTracking";
import { uploadDocuments, uploadImages, type DocumentUploadDeps } from "./chatUploads";

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

function harness(uploadFile: DocumentUploadDeps["uploadFile"]) {
  let queue: string[] = [];
  const deps = {
    uploadFile: vi.fn(uploadFile),
    queue: {
      add: (names: readonly string[]) => (queue = [...queue, ...names]),
      remove: (name: string) => queue.splice(queue.indexOf(name), 1),
    },
    addPending: vi.fn(),
    notify: { success: vi.fn(), error: vi.fn() },
    createClientId: vi.fn(() => "upload-1-2"),
    processDocumentForRAG: vi.fn(),
  };
  return { deps, queue: () => [...queue] };
}

const stored = (name: string, type = "application/pdf"): UploadOutcome<StoredFile> => ({
  status: "uploaded",
  value: { url: `http://box/files/${name}`, name, type },
});
const file = (name: string, type = "application/pdf") => new File(["x"], name, { type });

describe("chat uploads", () => {
  it("queues every picked document at once and lets each leave when its own upload ends", async () => {
    const answers = [deferred<UploadOutcome<StoredFile>>(), deferred<UploadOutcome<StoredFile>>(), deferred<UploadOutcome<StoredFile>>()];
    let call = 0;
    const { deps, queue } = harness(() => answers[call++].promise);
    const run = uploadDocuments([file("a.pdf"), file("b.pdf"), file("c.pdf")], deps);
    expect(queue()).toEqual(["a.pdf", "b.pdf", "c.pdf"]);
    expect(deps.uploadFile).toHaveBeenCalledTimes(1);

    answers[0].resolve(stored("a.pdf"));
    await vi.waitFor(() => expect(queue()).toEqual(["b.pdf", "c.pdf"]));
    answers[1].resolve({ status: "failed", error: "Too large" });
    await vi.waitFor(() => expect(queue()).toEqual(["c.pdf"]));
    answers[2].resolve(stored("c.pdf"));
    await run;

    expect(queue()).toEqual([]);
    expect(deps.notify.error).toHaveBeenCalledWith("Too large");
    expect(deps.addPending.mock.calls.map(([attachment]) => attachment.name)).toEqual(["a.pdf", "c.pdf"]);
    const attachment = { url: "http://box/files/a.pdf", name: "a.pdf", contentType: "application/pdf", clientId: "upload-1-2" };
    expect(deps.addPending).toHaveBeenCalledWith(attachment);
    expect(deps.processDocumentForRAG).toHaveBeenCalledWith(expect.objectContaining({ name: "a.pdf" }), attachment);
  });

  it("skips files that are not images, attaches the others without client ids and reports each", async () => {
    const { deps, queue } = harness(async (picked) => stored(picked.name, picked.type));
    await uploadImages([file("notes.txt", "text/plain"), file("cat.png", "image/png")], deps);
    expect(deps.uploadFile).toHaveBeenCalledTimes(1);
    expect(deps.addPending).toHaveBeenCalledWith({ url: "http://box/files/cat.png", name: "cat.png", contentType: "image/png" });
    expect(deps.notify.success).toHaveBeenCalledWith("File cat.png uploaded successfully");
    expect(queue()).toEqual([]);
  });

  it("an unexpected failure names the file, frees the queue and goes on with the next", async () => {
    const quiet = vi.spyOn(console, "error").mockImplementation(() => {});
    const { deps, queue } = harness(async (picked) => {
      if (picked.name === "a.pdf") throw new TypeError("boom");
      return stored(picked.name);
    });
    await uploadDocuments([file("a.pdf"), file("b.pdf")], deps);
    expect(deps.notify.error).toHaveBeenCalledWith("Failed to upload a.pdf");
    expect(deps.addPending).toHaveBeenCalledTimes(1);
    expect(queue()).toEqual([]);
    quiet.mockRestore();
  });

  it("a cancelled upload attaches nothing and says nothing", async () => {
    const { deps } = harness(async () => ({ status: "cancelled" }));
    await uploadDocuments([file("a.pdf")], deps);
    expect(deps.addPending).not.toHaveBeenCalled();
    expect(deps.notify.error).not.toHaveBeenCalled();
  });
});

describe("following tracked documents", () => {
  const entry = (status: "uploading" | "processing" | "completed" | "error", task_data = {}, message = "") => ({
    status,
    progress: 0,
    message,
    wsStatus: status,
    task_data,
    timestamp: 0,
  });
  const tracked = {
    "http://box/a.pdf": { clientId: "c-a", collectionId: "col-a", state: { status: "uploading" as const, message: "Uploading to vector database..." } },
    "http://box/b.pdf": { clientId: "c-b", collectionId: "col-b", state: { status: "uploading" as const, message: "..." } },
  };

  it("moves the attachment named by client id, else by collection id, and ignores unknown records", () => {
    const result = followRecords(
      tracked,
      {
        "c-a": entry("processing", {}, "Building knowledge graph"),
        "file-9": entry("completed", { vector_id: "col-b" }),
        stranger: entry("error"),
      },
      {},
    );
    expect(result.tracked["http://box/a.pdf"].state).toEqual({ status: "graph_processing", message: "Building knowledge graph" });
    expect(result.tracked["http://box/b.pdf"].state).toEqual({ status: "completed", message: "Document ready" });
    expect(Object.keys(result.tracked)).toHaveLength(2);
    expect(result.seen).toEqual({ "c-a": "processing", "file-9": "completed" });
  });

  it("applies a record only when its status changed, and a record seen before tracking once tracked", () => {
    const records = { "c-a": entry("processing") };
    const first = followRecords({}, records, {});
    expect(first.tracked).toEqual({});
    const later = followRecords(tracked, records, first.seen);
    expect(later.tracked["http://box/a.pdf"].state.status).toBe("processing");
    const manual = { ...later.tracked, "http://box/a.pdf": { ...later.tracked["http://box/a.pdf"], state: { status: "error" as const, message: "x" } } };
    expect(followRecords(manual, records, later.seen).tracked).toBe(manual);
  });
});
