import { describe, expect, it } from "vitest";
import type { AttachmentStatusEntry, AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import { isStillProcessing, tileStateOf, trackedStateOf } from "./documentProcessing";
import { sendStateOf } from "./sendRules";

function record(fields: Partial<AttachmentStatusEntry>): AttachmentStatusEntry {
  return { status: "processing", progress: 0, message: "", wsStatus: "processing", task_data: {}, timestamp: 0, ...fields };
}

describe("a pending document blocks sending", () => {
  it.each<[string, AttachmentStatusEntry | undefined, boolean]>([
    ["without a record", undefined, false],
    ["while uploading", record({ status: "uploading", wsStatus: "uploading" }), true],
    ["while processing", record({}), true],
    ["processing but its graph phase completed", record({ wsStatus: "graphrag_completed" }), false],
    ["processing but in the summary phase", record({ wsStatus: "summary_progress" }), false],
    ["completed", record({ status: "completed", wsStatus: "completed", progress: 100 }), false],
    [
      "pending with both phases set and the graph not done",
      record({ status: "pending", wsStatus: "graphrag_queued", task_data: { colpaliStatus: "completed", graphragStatus: "pending" } }),
      true,
    ],
    [
      "pending with both phases completed",
      record({ status: "pending", wsStatus: "x", task_data: { colpaliStatus: "completed", graphragStatus: "completed" } }),
      false,
    ],
    [
      "failed with only the graph progress at 100",
      record({ status: "error", wsStatus: "error", task_data: { graphragProgress: 100 } }),
      true,
    ],
    [
      "failed with both progresses at 100",
      record({ status: "error", wsStatus: "error", task_data: { graphragProgress: 100, colpaliProgress: 100 } }),
      false,
    ],
  ])("%s → %s", (_name, entry, blocks) => {
    expect(isStillProcessing(entry)).toBe(blocks);
  });
});

describe("send button", () => {
  const doc = { url: "u", name: "a.pdf", contentType: "application/pdf", clientId: "c1" };
  it.each<[string, string, string[], AttachmentStatuses, string, boolean]>([
    ["processing wins over the queue", "hi", ["b.pdf"], { c1: record({}) }, "Files are still being processed", true],
    ["then the queue", "hi", ["b.pdf"], {}, "Files are uploading", true],
    ["then empty input", "  ", [], {}, "Type a message", true],
    ["ready", "hi", [], { c1: record({ wsStatus: "graphrag_completed" }) }, "Send message", false],
  ])("%s", (_name, input, queue, records, tooltip, disabled) => {
    expect(sendStateOf(input, queue, [doc], records)).toEqual({ tooltip, disabled });
  });
});

describe("tiles and tracked states", () => {
  it.each<[string, AttachmentStatusEntry | undefined, Parameters<typeof tileStateOf>[1], boolean, object]>([
    ["graph completed while processing", record({ wsStatus: "graphrag_completed", progress: 90 }), undefined, true, { status: "completed", progress: 90 }],
    ["completed with a completed message", record({ status: "completed", wsStatus: "completed", message: "Processing COMPLETED" }), undefined, true, { status: "completed" }],
    ["completed raw status without such a message still shows processing", record({ status: "completed", wsStatus: "completed", message: "Done" }), undefined, true, { status: "processing" }],
    ["error record", record({ status: "error", wsStatus: "failed", message: "bad file" }), undefined, true, { status: "error", message: "bad file" }],
    ["tracked state without a record", undefined, { status: "uploading", message: "Uploading to vector database..." }, true, { status: "uploading", message: "Uploading to vector database...", progress: 0 }],
    ["a document with nothing known yet", undefined, undefined, true, { status: "completed", message: "Starting processing..." }],
    ["an image", undefined, undefined, false, { status: "completed", message: undefined }],
  ])("%s", (_name, entry, tracked, isDocument, expected) => {
    expect(tileStateOf(entry, tracked, isDocument)).toMatchObject(expected);
  });

  it.each<[Partial<AttachmentStatusEntry>, object | undefined]>([
    [{ status: "uploading", message: "" }, { status: "uploading", message: "Uploading document..." }],
    [{ status: "processing", message: "Building Knowledge graph" }, { status: "graph_processing", message: "Building Knowledge graph" }],
    [{ status: "processing", message: "" }, { status: "processing", message: "Analyzing document..." }],
    [{ status: "completed", message: "whatever" }, { status: "completed", message: "Document ready" }],
    [{ status: "error", message: "" }, { status: "error", message: "Processing failed" }],
    [{ status: "pending" }, undefined],
  ])("record %o is tracked as %o", (fields, expected) => {
    expect(trackedStateOf(record(fields))).toEqual(expected);
  });
});
