import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { assertProperty } from "../../core/testing/property";
import {
  applyTaskUpdate,
  clearEntries,
  emptyTaskUpdateState,
  entryOf,
  removeEntry,
  type AttachmentStatusEntry,
  type TaskUpdateState,
} from "./taskUpdate";

const NOW = 1_700_000_000_000;
const DONE = "Document processing completed successfully";

function msg(status: unknown, taskData: Record<string, unknown>, top: Record<string, unknown> = {}) {
  return { status, task_data: taskData, ...top };
}

function run(messages: unknown[], from: TaskUpdateState = emptyTaskUpdateState()): TaskUpdateState {
  return messages.reduce<TaskUpdateState>((state, m) => applyTaskUpdate(state, m, NOW), from);
}

const completedC1 = msg("completed", { client_id: "c1" });

interface Case {
  name: string;
  before?: unknown[];
  message: unknown;
  /** key → expected fields; undefined = no entry under that key */
  expected: Record<string, Partial<AttachmentStatusEntry> | undefined>;
}

const cases: Case[] = [
  // keys
  {
    name: "message client_id wins over task_data ids",
    message: msg("pending", { client_id: "inner", file_id: "f1" }, { client_id: "outer", task_id: "t1" }),
    expected: { outer: { status: "pending", message: "Waiting to start...", timestamp: NOW }, inner: undefined, f1: undefined, t1: undefined },
  },
  {
    name: "file id keys a message without client id",
    message: msg("uploading", { file_id: "f1" }, { task_id: "t1" }),
    expected: { f1: { status: "uploading", message: "Uploading document..." }, t1: undefined },
  },
  {
    name: "numeric ids are used as text",
    message: msg("pending", { file_id: 42 }),
    expected: { "42": { status: "pending" } },
  },
  {
    name: "task id pairing: a later task-only message lands under the client id",
    before: [msg("processing", {}, { task_id: "t1", client_id: "c1" })],
    message: msg("processing", { progress: 40 }, { task_id: "t1" }),
    expected: { c1: { progress: 40 }, t1: undefined },
  },
  {
    name: "colpali_completed with a remembered client id stays processing",
    before: [msg("processing", {}, { task_id: "t1", client_id: "c1" })],
    message: msg("colpali_completed", {}, { task_id: "t1" }),
    expected: {
      c1: {
        status: "processing",
        message: "Image analysis completed, starting knowledge graph extraction",
        progress: 80,
      },
    },
  },
  {
    name: "colpali_completed without a client id is completed",
    message: msg("colpali_completed", { file_id: "f1", progress: 60 }),
    expected: { f1: { status: "completed", wsStatus: "colpali_completed" } },
  },
  {
    name: "invocation id different from the key stores the entry twice",
    message: msg("processing", { client_id: "c1", invocation_id: "inv1", progress: 20 }),
    expected: { c1: { progress: 20 }, inv1: { progress: 20 } },
  },
  {
    name: "a message naming only an invocation is kept under it",
    message: msg("processing", { invocation_id: "inv1" }),
    expected: { inv1: { status: "processing" }, undefined: undefined },
  },
  // messages, phases and progress
  {
    name: "phase embedding without progress gives 45",
    message: msg("processing", { client_id: "c1", phase: "embedding" }),
    expected: { c1: { progress: 45, message: "Processing document..." } },
  },
  {
    name: "a given progress beats the phase default",
    message: msg("processing", { client_id: "c1", phase: "embedding", progress: 30 }),
    expected: { c1: { progress: 30 } },
  },
  {
    name: "phase error and unknown phases leave progress as it is",
    message: msg("error", { client_id: "c1", phase: "error", error: "disk full" }),
    expected: { c1: { status: "error", progress: 0, error: "disk full", message: "An error occurred" } },
  },
  {
    name: "numeric text progress is read as a number, out-of-range is clamped",
    message: msg("processing", { client_id: "c1", progress: "250" }),
    expected: { c1: { progress: 100 } },
  },
  {
    name: "non-numeric progress counts as absent",
    message: msg("processing", { client_id: "c1", progress: "lots", phase: "colpali" }),
    expected: { c1: { progress: 60 } },
  },
  {
    name: "graph-related by message text is raised to 80 and fills the graph phase",
    message: msg("processing", {
      client_id: "c1",
      progress: 10,
      message: "Extracting Knowledge Graph",
      colpaliStatus: "completed",
      colpaliProgress: 100,
    }),
    expected: {
      c1: {
        status: "processing",
        progress: 80,
        task_data: expect.objectContaining({
          graphragStatus: "in_progress",
          graphragProgress: 80,
          colpaliStatus: "completed",
          colpaliProgress: 100,
        }) as never,
      },
    },
  },
  {
    name: "entities and relationships make a message graph-related",
    message: msg("graphrag_progress", { client_id: "c1", progress: 90 }),
    expected: { c1: { progress: 90, message: "Analyzing entities and relationships...", wsStatus: "graphrag_progress" } },
  },
  {
    name: "graphrag_queued is pending but graph-related",
    message: msg("graphrag_queued", { client_id: "c1" }),
    expected: {
      c1: { status: "pending", progress: 80, task_data: expect.objectContaining({ graphragStatus: "pending" }) as never },
    },
  },
  {
    name: "search-related fills the search phase; the graph phase keeps its values with progress 0",
    message: msg("processing", { client_id: "c1", progress: 30, graphragStatus: "pending" }),
    expected: {
      c1: {
        task_data: expect.objectContaining({
          colpaliStatus: "in_progress",
          colpaliProgress: 30,
          graphragStatus: "pending",
          graphragProgress: 0,
        }) as never,
      },
    },
  },
  {
    name: "search phrase in a message of another status",
    message: msg("docling_processing", { client_id: "c1", message: "Creating embeddings", progress: 50 }),
    expected: { c1: { task_data: expect.objectContaining({ colpaliStatus: "in_progress", colpaliProgress: 50 }) as never } },
  },
  {
    name: "a message related to neither phase rewrites neither",
    message: msg("summary_started", { client_id: "c1", progress: 5 }),
    expected: { c1: { task_data: { client_id: "c1", progress: 5, colpaliProgress: 0, graphragProgress: 0 } } },
  },
  {
    name: "graphrag_completed: wsStatus completed, fixed message, 100",
    message: msg("graphrag_completed", { client_id: "c1", progress: 3, message: "done" }),
    expected: {
      c1: {
        status: "completed",
        wsStatus: "completed",
        progress: 100,
        message: DONE,
        task_data: expect.objectContaining({ graphragStatus: "completed", graphragProgress: 100 }) as never,
      },
    },
  },
  {
    name: "summary_completed keeps its wsStatus and takes the fixed message",
    message: msg("summary_completed", { client_id: "c1" }),
    expected: { c1: { status: "completed", wsStatus: "summary_completed", progress: 100, message: DONE } },
  },
  {
    name: "completed mentioning graph takes the fixed message",
    message: msg("completed", { client_id: "c1", message: "Graph stored" }),
    expected: { c1: { message: DONE, progress: 100 } },
  },
  {
    name: "completed keeps any other message",
    message: msg("completed", { client_id: "c1", message: "All pages indexed" }),
    expected: { c1: { message: "All pages indexed", progress: 100, status: "completed" } },
  },
  {
    name: "page suffix",
    message: msg("processing", { client_id: "c1", current_page: 3, total_pages: 10 }),
    expected: { c1: { message: "Processing document... (Page 3/10)" } },
  },
  {
    name: "no page suffix without the total",
    message: msg("processing", { client_id: "c1", current_page: 3, total_pages: null }),
    expected: { c1: { message: "Processing document..." } },
  },
  {
    name: "unknown raw status: pending with the generic message",
    message: msg("DONE", { client_id: "c1" }),
    expected: { c1: { status: "pending", message: "Processing...", wsStatus: "DONE" } },
  },
  // completion lock
  {
    name: "completed at 100 ignores later progress",
    before: [completedC1],
    message: msg("graphrag_progress", { client_id: "c1", progress: 85 }),
    expected: { c1: { status: "completed", progress: 100, wsStatus: "completed" } },
  },
  {
    name: "completed at 100 still takes graphrag_error",
    before: [completedC1],
    message: msg("graphrag_error", { client_id: "c1", error: "llm down" }),
    expected: { c1: { status: "error", error: "llm down", message: "Knowledge graph analysis failed" } },
  },
  {
    name: "completed at 100 still takes graphrag_completed",
    before: [completedC1],
    message: msg("graphrag_completed", { client_id: "c1" }),
    expected: { c1: { message: DONE, wsStatus: "completed" } },
  },
  {
    name: "the lock is per key: the invocation entry of another key is not locked",
    before: [completedC1],
    message: msg("processing", { client_id: "c2", invocation_id: "c1", progress: 10 }),
    expected: { c1: { status: "processing", progress: 10 }, c2: { status: "processing" } },
  },
  {
    name: "an error entry is not locked",
    before: [msg("failed", { client_id: "c1" })],
    message: msg("processing", { client_id: "c1", progress: 20 }),
    expected: { c1: { status: "processing", progress: 20 } },
  },
  // payload forms
  {
    name: "JSON text payload",
    message: JSON.stringify(msg("processing", { client_id: "c1", progress: 12 })),
    expected: { c1: { progress: 12 } },
  },
  {
    name: "network keys that are prototype names stay plain entries",
    message: JSON.parse('{"status":"pending","task_data":{"client_id":"__proto__","invocation_id":"constructor"}}'),
    expected: { ["__proto__"]: { status: "pending" }, constructor: { status: "pending" as const } },
  },
];

describe("applyTaskUpdate", () => {
  it.each(cases)("$name", ({ before = [], message, expected }) => {
    const state = run([...before, message]);
    for (const [key, want] of Object.entries(expected)) {
      if (want === undefined) expect(entryOf(state, key)).toBeUndefined();
      else expect(entryOf(state, key)).toMatchObject(want);
    }
  });

  it.each([
    ["pending", "pending"],
    ["uploading", "uploading"],
    ["processing", "processing"],
    ["in_progress", "pending"],
    ["colpali_processing", "processing"],
    ["graphrag_starting", "processing"],
    ["graphrag_processing", "processing"],
    ["graphrag_progress", "processing"],
    ["docling_processing", "processing"],
    ["summary_started", "processing"],
    ["summary_progress", "processing"],
    ["graphrag_queued", "pending"],
    ["completed", "completed"],
    ["graphrag_completed", "completed"],
    ["summary_completed", "completed"],
    ["failed", "error"],
    ["error", "error"],
    ["graphrag_error", "error"],
    ["summary_error", "error"],
    ["graphrag_failed", "pending"],
  ])("raw status %s shows as %s", (raw, ui) => {
    expect(entryOf(run([msg(raw, { client_id: "c1" })]), "c1")?.status).toBe(ui);
  });

  const valid = msg("processing", { client_id: "c1", progress: 50 });
  it.each([
    ["text that is not JSON", "{status: processing"],
    ["JSON text of an array", JSON.stringify([valid])],
    ["an array", [valid]],
    ["null", null],
    ["a number", 7],
    ["no status", { task_data: { client_id: "c1" } }],
    ["a non-text status", msg(3, { client_id: "c1" })],
    ["no task_data", { status: "processing", client_id: "c1" }],
    ["a null task_data", { status: "processing", client_id: "c1", task_data: null }],
    ["an array task_data", { status: "processing", client_id: "c1", task_data: ["c1"] }],
    ["a text task_data", { status: "processing", client_id: "c1", task_data: "{}" }],
    ["no ids", msg("processing", { progress: 10 })],
    ["only empty or object ids", msg("processing", { client_id: "", file_id: {} }, { task_id: null })],
  ])("drops %s and still applies the next message", (_name, bad) => {
    const start = run([msg("pending", { client_id: "c0" })]);
    const after = applyTaskUpdate(start, bad, NOW);
    expect(after).toBe(start);
    expect(entryOf(applyTaskUpdate(after, valid, NOW), "c1")).toMatchObject({ progress: 50 });
  });

  it("does not change the payload it was given", () => {
    const payload = msg("processing", { client_id: "c1", progress: 5 });
    const copy = structuredClone(payload);
    run([payload]);
    expect(payload).toEqual(copy);
  });

  it("follows an upload through every phase to completion", () => {
    const c = { client_id: "doc-1", collection_id: "col-1" };
    const steps: [unknown, Partial<AttachmentStatusEntry>][] = [
      [msg("uploading", { ...c, phase: "validation" }), { status: "uploading", progress: 5 }],
      [msg("processing", { ...c, phase: "optimization" }), { status: "processing", progress: 25 }],
      [msg("processing", { ...c, phase: "embedding", current_page: 1, total_pages: 2 }), { progress: 45, message: "Processing document... (Page 1/2)" }],
      [msg("colpali_processing", { ...c, phase: "colpali" }), { progress: 60 }],
      [msg("colpali_completed", { ...c, phase: "saving_results" }), { status: "processing", progress: 80 }],
      [msg("graphrag_processing", { ...c, phase: "graphrag" }), { progress: 85 }],
      [msg("docling_processing", { ...c, phase: "docling" }), { progress: 95 }],
      [msg("completed", { ...c, phase: "completed" }), { status: "completed", progress: 100 }],
      [msg("graphrag_progress", { ...c, progress: 90 }), { status: "completed", progress: 100 }],
      [msg("graphrag_completed", c), { status: "completed", message: DONE, wsStatus: "completed" }],
    ];
    let state = emptyTaskUpdateState();
    for (const [message, want] of steps) {
      state = applyTaskUpdate(state, message, NOW);
      expect(entryOf(state, "doc-1")).toMatchObject(want);
    }
  });
});

describe("store operations", () => {
  it.each(["constructor", "toString", "__proto__"])("has no entry %s before one arrives", (key) => {
    expect(entryOf(emptyTaskUpdateState(), key)).toBeUndefined();
  });

  it("remove and clear drop entries but keep task pairings", () => {
    let state = run([msg("processing", { client_id: "c1" }, { task_id: "t1" }), msg("processing", { file_id: "f2" })]);
    state = removeEntry(state, "f2");
    expect(Object.keys(state.entries)).toEqual(["c1"]);
    state = clearEntries(state);
    expect(state.entries).toEqual({});
    state = applyTaskUpdate(state, msg("processing", { progress: 33 }, { task_id: "t1" }), NOW);
    expect(Object.keys(state.entries)).toEqual(["c1"]);
  });
});

const rawStatuses = ["pending", "processing", "completed", "graphrag_completed", "colpali_completed", "error", "graphrag_progress"];
const fieldValue = fc.oneof(fc.anything(), fc.string(), fc.integer(), fc.double(), fc.constant(null));
const looseMessage = fc.record(
  {
    status: fc.oneof(fc.constantFrom(...rawStatuses), fieldValue),
    task_id: fc.oneof(fc.constantFrom("t1", "t2"), fieldValue),
    client_id: fc.oneof(fc.constantFrom("c1", "__proto__"), fieldValue),
    task_data: fc.oneof(
      fieldValue,
      fc.record(
        {
          client_id: fc.oneof(fc.constantFrom("c2", "toString"), fieldValue),
          file_id: fieldValue,
          invocation_id: fc.oneof(fc.constant("inv"), fieldValue),
          progress: fieldValue,
          phase: fc.oneof(fc.constantFrom("embedding", "error", "graphrag"), fieldValue),
          message: fieldValue,
          current_page: fieldValue,
          total_pages: fieldValue,
          error: fieldValue,
          colpaliProgress: fieldValue,
        },
        { requiredKeys: [] },
      ),
    ),
  },
  { requiredKeys: [] },
);
const payload = fc.oneof(looseMessage, looseMessage.map((m) => JSON.stringify(m)), fc.anything(), fc.string());
const uiStatuses = ["pending", "uploading", "processing", "completed", "error"];

describe("applyTaskUpdate on arbitrary input", () => {
  it("never throws and keeps every entry well formed", () => {
    assertProperty(
      fc.property(fc.array(payload, { maxLength: 12 }), (payloads) => {
        const state = run(payloads);
        for (const key of Object.keys(state.entries)) {
          const entry = entryOf(state, key);
          expect(entry).toBeDefined();
          expect(uiStatuses).toContain(entry?.status);
          expect(entry?.progress).toBeGreaterThanOrEqual(0);
          expect(entry?.progress).toBeLessThanOrEqual(100);
          expect(typeof entry?.message).toBe("string");
          expect(typeof entry?.wsStatus).toBe("string");
          expect(entry?.error === undefined || typeof entry.error === "string").toBe(true);
        }
      }),
      { numRuns: 300 },
    );
  });

  it("reads a message sent as JSON text as the same message sent as an object", () => {
    const jsonMessage = looseMessage.map((m) => JSON.parse(JSON.stringify(m)) as unknown);
    assertProperty(
      fc.property(fc.array(jsonMessage, { maxLength: 8 }), (messages) => {
        expect(run(messages.map((m) => JSON.stringify(m)))).toEqual(run(messages));
      }),
      { numRuns: 300 },
    );
  });
});
