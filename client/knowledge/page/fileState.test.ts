import { describe, expect, it } from "vitest";
import { applyTaskUpdate, emptyTaskUpdateState, type AttachmentStatusEntry } from "../status/taskUpdate";
import {
  determineFileStatus,
  finishedExtension,
  getFileStatus,
  getFormattedMessage,
  mapApiStatusToFileStatus,
  phaseBadges,
  progressLine,
  type DisplayEntry,
} from "./fileState";

function file(fields: Partial<DisplayEntry> = {}): DisplayEntry {
  return {
    id: "f1", name: "a.pdf", sizeMB: 1, isDir: false, fileCount: 0, status: "queued",
    colpaliStatus: "", graphragStatus: "", serverIndex: 0, firstSeen: 0, ...fields,
  };
}

/** The store entry the real reducer makes of one message for client id c1. */
function storeEntry(status: string, taskData: Record<string, unknown> = {}): AttachmentStatusEntry {
  const state = applyTaskUpdate(emptyTaskUpdateState(), { status, task_data: { client_id: "c1", ...taskData } }, 1);
  return state.entries.c1;
}

describe("display status of a folder entry", () => {
  it.each([
    ["", "queued"],
    ["Completed", "completed"],
    ["DONE", "completed"],
    ["complete", "completed"],
    ["in_progress", "processing"],
    ["processing", "queued"],
    ["pending", "queued"],
    ["uploading", "uploading"],
    ["ERROR", "failed"],
    ["graphrag_completed", "completed"],
    ["graphrag_failed", "failed"],
    ["graphrag_starting", "processing"],
    ["graphrag_queued", "queued"],
    ["colpali_completed", "completed"],
    ["colpali_processing", "processing"],
    ["docling_processing", "queued"],
  ])("%j shows as %s", (raw, shown) => {
    expect(mapApiStatusToFileStatus(raw)).toBe(shown);
  });

  it("is corrected by the socket: search done, uploading, image analysis done", () => {
    expect(getFileStatus("queued", storeEntry("colpali_completed"))).toBe("completed");
    expect(getFileStatus("queued", storeEntry("uploading"))).toBe("uploading");
    expect(getFileStatus("queued", storeEntry("processing"))).toBe("queued");
    expect(getFileStatus("queued", undefined)).toBe("queued");
  });
});

describe("per-file state", () => {
  it.each<[string, DisplayEntry, AttachmentStatusEntry | undefined, object]>([
    ["socket error wins", file({ status: "completed" }), storeEntry("error"), { state: "failed", progress: 0 }],
    ["socket upload", file(), storeEntry("uploading", { progress: 40 }), { state: "uploading", phase: "upload", progress: 40 }],
    ["image analysis done counts as completed", file(), storeEntry("colpali_completed"), { state: "completed", progress: 100 }],
    ["graph message", file(), storeEntry("graphrag_processing", { progress: 85 }), { state: "processing", phase: "graphrag", progress: 85 }],
    ["search message", file(), storeEntry("processing", { progress: 30 }), { state: "processing", phase: "colpali", progress: 30 }],
    ["pending socket entry falls through to the listing", file({ colpaliStatus: "in_progress", colpaliProgress: 45 }), storeEntry("pending"), { state: "processing", phase: "colpali", progress: 45 }],
    ["graph phase failed", file({ graphragStatus: "failed" }), undefined, { state: "failed" }],
    ["graph phase running beats search", file({ colpaliStatus: "in_progress", graphragStatus: "in_progress", graphragProgress: 85 }), undefined, { phase: "graphrag", progress: 85 }],
    ["processing without phases", file({ status: "processing" }), undefined, { state: "processing", phase: "colpali", progress: 0 }],
    ["local upload", file({ status: "uploading", uploadProgress: 50 }), undefined, { state: "uploading", phase: "upload", progress: 50 }],
    ["search completed", file({ colpaliStatus: "completed" }), undefined, { state: "completed", progress: 100 }],
    ["nothing known", file(), undefined, { state: "queued", phase: undefined, progress: 0 }],
  ])("%s", (_name, entry, store, expected) => {
    expect(determineFileStatus(entry, store)).toMatchObject(expected);
  });

  it("badges come from the phase fields, or the display status when the search phase is absent", () => {
    expect(phaseBadges(file({ colpaliStatus: "failed", graphragStatus: "pending" }))).toEqual({ search: "failed", graph: "pending" });
    expect(phaseBadges(file({ status: "processing" }))).toEqual({ search: "in_progress", graph: "none" });
    expect(phaseBadges(file({ status: "completed" }))).toEqual({ search: "completed", graph: "none" });
    expect(phaseBadges(file({ status: "uploading" }))).toEqual({ search: "none", graph: "none" });
  });
});

describe("card progress line", () => {
  it.each([
    ["", 40, "Processing • 40%"],
    ["Waiting to start...", 5, "Processing • 5%"],
    ["Processing page 3/10", 30, "Analyzing • Page 3/10"],
    ["Creating embeddings... (Page 2 / 3)", 45, "Analyzing • Page 2/3"],
    ["Step (2/5)", 10, "Analyzing • Page 2/5"],
    ["Entities: 12, Relationships: 30", 85, "Building Graph • 12 entities, 30 relationships"],
    ["Creating embeddings...", 45, "Creating Embeddings • 45%"],
    ["Optimizing document...", 25, "Optimizing for Search • 25%"],
    ["Analyzing content...", 60, "Analyzing • 60%"],
    ["Saving results", 70, "Saving • 70%"],
    ["Converting to markdown...", 95, "Converting to markdown..."],
  ])("message %j at %i%% reads %j", (message, progress, text) => {
    expect(getFormattedMessage(message, progress)).toBe(text);
  });

  it("a page message from the socket becomes the card text", () => {
    const store = storeEntry("processing", { message: "Processing page 3/10", progress: 30 });
    expect(progressLine(file(), store)).toEqual({ width: 30, text: "Analyzing • Page 3/10", phase: "colpali" });
  });

  it.each<[string, DisplayEntry, AttachmentStatusEntry | undefined, string | undefined]>([
    ["local upload", file({ status: "uploading", local: "uploading", uploadProgress: 25 }), undefined, "Uploading • 25%"],
    ["uploaded, waiting for the appliance", file({ local: "completed", colpaliStatus: "pending" }), undefined, "Queued for processing"],
    ["search phase from the listing", file({ status: "processing", colpaliStatus: "in_progress", colpaliProgress: 45 }), undefined, "Optimizing for Search • 45%"],
    ["graph phase from the listing", file({ status: "completed", colpaliStatus: "completed", graphragStatus: "in_progress", graphragProgress: 85 }), undefined, "Processing Knowledge Graph • 85%"],
    ["finished file", file({ status: "completed", colpaliStatus: "completed", graphragStatus: "completed" }), undefined, undefined],
    ["image analysis done", file(), storeEntry("colpali_completed"), undefined],
    ["failed file", file({ status: "failed" }), undefined, undefined],
    ["finished but the socket still works on it", file({ status: "completed" }), storeEntry("processing", { progress: 130 }), "Processing • 100%"],
  ])("%s", (_name, entry, store, text) => {
    expect(progressLine(entry, store)?.text).toBe(text);
  });

  it("a finished file shows its extension instead", () => {
    expect(finishedExtension(file({ status: "completed", name: "report.final.docx" }), undefined)).toBe("DOCX");
    expect(finishedExtension(file({ status: "completed", name: "README" }), undefined)).toBeUndefined();
    expect(finishedExtension(file({ status: "queued" }), undefined)).toBeUndefined();
  });
});
