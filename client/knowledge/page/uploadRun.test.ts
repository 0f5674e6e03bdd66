import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { assertProperty } from "../../core/testing/property";
import type { UploadOutcome } from "../upload/uploadOutcome";
import { planUploads, relativePathOf, type PickedFile } from "./uploadPlan";
import { UploadRun } from "./uploadRun";
import { reconcileWithListing, restoreUploadState, serializeUploadState, type UploadItem } from "./uploadState";

/** A file as a folder picker (webkitRelativePath) or a folder drop (path) gives it. */
function picked(path: string, how: "picker" | "drop" | "single" = "picker", bytes = "x"): PickedFile {
  const name = path.split("/").pop() ?? path;
  const file = new File([bytes], name, { type: "text/plain" }) as PickedFile;
  if (how === "picker") Object.defineProperty(file, "webkitRelativePath", { value: path });
  if (how === "drop") file.path = `./${path}`;
  return file;
}

/** A send whose answers the test gives one by one; records what is in flight. */
function controlledSend() {
  const pending = new Map<string, (outcome: UploadOutcome<unknown>) => void>();
  const started: string[] = [];
  let peak = 0;
  const send = vi.fn((item: UploadItem, signal: AbortSignal) => {
    started.push(item.webkitRelativePath || item.name);
    peak = Math.max(peak, pending.size + 1);
    return new Promise<UploadOutcome<unknown>>((resolve) => {
      const settle = (outcome: UploadOutcome<unknown>) => {
        pending.delete(item.name);
        resolve(outcome);
      };
      pending.set(item.name, settle);
      signal.addEventListener("abort", () => settle({ status: "cancelled" }));
    });
  });
  const answer = async (name: string, outcome: UploadOutcome<unknown> = { status: "uploaded", value: {} }) => {
    pending.get(name)?.(outcome);
    await vi.advanceTimersByTimeAsync(0);
  };
  return { send, started, pending, answer, peak: () => peak };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("planning a selection", () => {
  it.each<[string, PickedFile[], string[][]]>([
    ["single files keep bare names", [picked("a.pdf", "single"), picked("b.pdf", "single")], [["", ""]]],
    [
      "a picked tree keeps its paths, with spaces, accents, dots and depth",
      [picked("Docs/a b.pdf"), picked("Docs/àè/ü.v2.txt"), picked("Docs/1/2/3/4/deep.md"), picked("Docs/.hidden"), picked("Docs/empty.txt", "picker", "")],
      [["Docs/a b.pdf", "Docs/àè/ü.v2.txt", "Docs/1/2/3/4/deep.md"], ["Docs/.hidden", "Docs/empty.txt"]],
    ],
    ["a dropped tree loses the leading ./", [picked("Foto/x.png", "drop"), picked("Foto/y/z.png", "drop")], [["Foto/x.png", "Foto/y/z.png"]]],
    ["system bookkeeping files stay home", [picked("D/.DS_Store"), picked("D/Thumbs.db"), picked("D/a.txt")], [["D/a.txt"]]],
  ])("%s", (_name, files, expectedBatches) => {
    const items = planUploads(files, 1_000, () => 0.5);
    const batches: string[][] = [];
    for (let i = 0; i < items.length; i += 3) batches.push(items.slice(i, i + 3).map((item) => item.webkitRelativePath));
    expect(batches).toEqual(expectedBatches);
  });

  it("gives each item an id of time, selection index and 9 random characters", () => {
    const [first, second] = planUploads([picked("a"), picked("b")], 1_700_000_000_000);
    expect(first.id).toMatch(/^upload-1700000000000-0-[0-9a-z]{9}$/);
    expect(second.id).toMatch(/^upload-1700000000000-1-/);
  });

  it("reads a path only when it names a folder", () => {
    expect(relativePathOf(picked("a.pdf", "drop"))).toBe("");
    expect(relativePathOf(picked("x/a.pdf", "drop"))).toBe("x/a.pdf");
  });
});

describe("an upload run", () => {
  const items = (...names: string[]) => planUploads(names.map((n) => picked(n, "single")), 1);

  it("starts file 4 only after all of 1-3 have settled, even when one failed", async () => {
    const io = controlledSend();
    const run = new UploadRun({ send: io.send, now: () => 5 });
    run.uploadFiles(items("1", "2", "3", "4"));
    await vi.advanceTimersByTimeAsync(0);
    expect(io.started).toEqual(["1", "2", "3"]);
    await io.answer("2", { status: "failed", error: "Upload failed: 500 Internal Server Error - boom" });
    await io.answer("1");
    expect(io.started).toHaveLength(3);
    await io.answer("3");
    expect(io.started).toEqual(["1", "2", "3", "4"]);
    await io.answer("4");
    const state = run.getState();
    expect(state).toMatchObject({ totalFiles: 4, uploadedFiles: 3, failedFiles: 1, isUploading: false, currentlyUploading: [] });
    expect(state.failedFilesList[0]).toMatchObject({ name: "2", uploadStatus: "error", error: "Upload failed: 500 Internal Server Error - boom" });
    expect(state.completedFiles.map((i) => [i.name, i.uploadProgress, i.uploadedAt])).toEqual([["1", 100, 5], ["3", 100, 5], ["4", 100, 5]]);
    expect(io.peak()).toBe(3);
  });

  it("retries a failed file with the bytes it was chosen with, once however often it is asked", async () => {
    const io = controlledSend();
    const run = new UploadRun({ send: io.send });
    run.uploadFiles(items("a"));
    await vi.advanceTimersByTimeAsync(0);
    await io.answer("a", { status: "failed", error: "The request timed out" });
    const failedId = run.getState().failedFilesList[0].id;
    expect(run.retry(failedId)).toBe(true);
    expect(run.retry(failedId)).toBe(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(run.getState()).toMatchObject({ isUploading: true, failedFiles: 0, failedFilesList: [] });
    await io.answer("a");
    expect(run.getState()).toMatchObject({ isUploading: false, uploadedFiles: 1, failedFiles: 0 });
    expect(io.send).toHaveBeenCalledTimes(2);
    expect(io.send.mock.calls[1][0].file).toBe(io.send.mock.calls[0][0].file);
  });

  it("cancelling aborts the batch in flight, counts nothing and starts no further batch", async () => {
    const io = controlledSend();
    const run = new UploadRun({ send: io.send });
    run.uploadFiles(items("1", "2", "3", "4"));
    await vi.advanceTimersByTimeAsync(0);
    run.cancel();
    await vi.advanceTimersByTimeAsync(0);
    expect(io.started).toHaveLength(3);
    expect(run.getState()).toMatchObject({ isUploading: false, currentlyUploading: [], uploadedFiles: 0, failedFiles: 0, failedFilesList: [] });
  });

  it("files chosen during a run join its queue instead of replacing it", async () => {
    const io = controlledSend();
    const run = new UploadRun({ send: io.send });
    run.uploadFiles(items("1"));
    await vi.advanceTimersByTimeAsync(0);
    run.uploadFiles(items("2"));
    expect(run.getState().totalFiles).toBe(2);
    await io.answer("1");
    await io.answer("2");
    expect(run.getState()).toMatchObject({ uploadedFiles: 2, isUploading: false });
  });

  it("moves the shown progress in quarter steps while the request runs", async () => {
    const io = controlledSend();
    const randoms = [0.9, 0.02, 0.9, 0.2];
    const run = new UploadRun({ send: io.send, random: () => randoms.shift() ?? 0 });
    run.uploadFiles(planUploads([picked("a", "single")], 1, () => 0));
    const progress = () => run.getState().currentlyUploading[0]?.uploadProgress;
    await vi.advanceTimersByTimeAsync(1000); // 27
    expect(progress()).toBe(25);
    await vi.advanceTimersByTimeAsync(1000); // 27.6: unchanged
    await vi.advanceTimersByTimeAsync(1000); // 54.6
    expect(progress()).toBe(50);
    await io.answer("a");
    expect(run.getState().completedFiles[0].uploadProgress).toBe(100);
  });

  it("an item read back from storage has no bytes: it fails with a clear message instead of sending", async () => {
    const io = controlledSend();
    const restored = restoreUploadState(serializeUploadState({ ...run0(), failedFilesList: items("old") }));
    const run = new UploadRun({ send: io.send }, restored);
    expect(run.retry(restored.failedFilesList[0].id)).toBe(false);
    expect(io.send).not.toHaveBeenCalled();
  });
});

function run0() {
  return restoreUploadState(null);
}

describe("stored upload state", () => {
  it("keeps no bytes and comes back idle", () => {
    const [item] = planUploads([picked("d/a.txt")], 1);
    const text = serializeUploadState({ ...run0(), isUploading: true, currentlyUploading: [{ ...item, uploadStatus: "uploading", uploadProgress: 50 }] });
    expect(text).not.toContain('"file"');
    expect(restoreUploadState(text)).toMatchObject({
      isUploading: false,
      currentlyUploading: [{ id: item.id, name: "a.txt", webkitRelativePath: "d/a.txt", uploadProgress: 50 }],
      completedFiles: [],
    });
  });

  it("unreadable text gives the empty state", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(restoreUploadState("{not json")).toEqual(run0());
    expect(restoreUploadState('{"totalFiles":3}')).toMatchObject({ totalFiles: 3, completedFiles: [], failedFilesList: [] });
  });

  it("a listing takes completed uploads the server knows by name or id, and those older than five minutes", () => {
    const done = (id: string, name: string, uploadedAt?: number): UploadItem => ({
      id, name, size: 1, type: "", lastModified: 0, webkitRelativePath: "", uploadStatus: "completed", uploadProgress: 100, uploadedAt,
    });
    const state = { ...run0(), completedFiles: [done("u1", "a"), done("u2", "b", 1000), done("u3", "c", 1000), done("u4", "d", 1000), done("u5", "e", 0)] };
    const next = reconcileWithListing(state, [{ name: "b" }, { name: "zz", client_id: "u3" }], 300_500);
    expect(next.completedFiles.map((i) => i.id)).toEqual(["u4"]);
  });

  it("a failed upload the listing carries by its id was taken (its answer lost): it counts as uploaded", () => {
    const failed = (id: string, name: string): UploadItem => ({
      id, name, size: 1, type: "", lastModified: 0, webkitRelativePath: "", uploadStatus: "error", uploadProgress: 0, error: "Failed to fetch",
    });
    const state = { ...run0(), totalFiles: 2, failedFiles: 2, failedFilesList: [failed("u1", "a"), failed("u2", "b")] };
    const next = reconcileWithListing(state, [{ name: "a", client_id: "u1" }, { name: "b" }], 0);
    expect(next.failedFilesList.map((i) => i.id)).toEqual(["u2"]);
    expect(next).toMatchObject({ failedFiles: 1, uploadedFiles: 1 });
  });
});

describe("a stored upload state on arbitrary input", () => {
  const field = fc.oneof(fc.jsonValue({ maxDepth: 1 }), fc.constantFrom("pending", "uploading", "completed", "error"), fc.double(), fc.string({ maxLength: 4 }));
  const item = fc.oneof(
    fc.record({ id: field, name: field, size: field, type: field, webkitRelativePath: field, uploadStatus: field, uploadProgress: field, uploadedAt: field, error: field }, { requiredKeys: [] }),
    fc.jsonValue({ maxDepth: 1 }),
  );
  const stored = fc.oneof(
    fc.record({ totalFiles: field, uploadedFiles: field, failedFiles: field, currentlyUploading: fc.oneof(fc.array(item, { maxLength: 3 }), field), completedFiles: fc.array(item, { maxLength: 3 }), failedFilesList: fc.array(item, { maxLength: 3 }) }, { requiredKeys: [] }).map((value) => JSON.stringify(value)),
    fc.jsonValue({ maxDepth: 2 }).map((value) => JSON.stringify(value)),
    fc.string(),
  );

  it("never throws and always reads as a state of well-formed items", () => {
    const quiet = vi.spyOn(console, "error").mockImplementation(() => undefined);
    assertProperty(
      fc.property(stored, (text) => {
        const state = restoreUploadState(text);
        for (const count of [state.totalFiles, state.uploadedFiles, state.failedFiles]) expect(Number.isFinite(count)).toBe(true);
        expect(state.isUploading).toBe(false);
        for (const entry of [...state.currentlyUploading, ...state.completedFiles, ...state.failedFilesList]) {
          expect(["pending", "uploading", "completed", "error"]).toContain(entry.uploadStatus);
          expect([typeof entry.id, typeof entry.name, typeof entry.type, typeof entry.webkitRelativePath]).toEqual(["string", "string", "string", "string"]);
          expect([typeof entry.size, typeof entry.uploadProgress]).toEqual(["number", "number"]);
          expect(entry.error === undefined || typeof entry.error === "string").toBe(true);
        }
      }),
      // A stored status that was not one of the four was once kept as it stood.
      { numRuns: 500, examples: [['{"completedFiles":[{"id":"a","uploadStatus":{"x":1}}]}']] },
    );
    quiet.mockRestore();
  });
});
