import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { assertProperty } from "../../../core/testing/property";
import { RESUME_WINDOW_MS, gainedSections, outcomeOf, progressFrom, restoreExtraction } from "./extractionProgress";

describe("task messages", () => {
  const base = { task_id: "x1", task_name: "template_extraction", status: "processing" };
  it.each([
    ["its own progress", { ...base, message: "Analyzing page 1 of 2...", percentage: 45, currentPage: 1, totalPages: 2 }, { status: "processing", message: "Analyzing page 1 of 2...", percentage: 45, currentPage: 1, totalPages: 2 }],
    ["without percentage", base, { status: "processing" }],
    ["another task", { ...base, task_id: "x2" }, null],
    ["another kind of task", { ...base, task_name: "document_processing" }, null],
    ["no status", { task_id: "x1", task_name: "template_extraction" }, null],
    ["its progress as JSON text", JSON.stringify({ ...base, message: "Analyzing page 2 of 2...", percentage: 90 }), { status: "processing", message: "Analyzing page 2 of 2...", percentage: 90 }],
    ["text that is not JSON", "x1", null],
    ["JSON text of no object", "\"x1\"", null],
    ["a wrongly typed percentage", { ...base, percentage: "50" }, { status: "processing" }],
  ])("%s", (_, payload, expected) => {
    const got = progressFrom(payload, "x1");
    expect(got && Object.fromEntries(Object.entries(got).filter(([, v]) => v !== undefined))).toEqual(expected);
  });

  it.each([
    ["completed", "completed"],
    ["error", "failed"],
    ["failed", "failed"],
    ["processing", "running"],
    ["queued", "running"],
  ])("status %s is %s", (status, outcome) => expect(outcomeOf(status)).toBe(outcome));
});

describe("reopening the editor", () => {
  const now = 10_000_000;
  const entry = (status: string, age: number) => JSON.stringify({ taskId: "x1", progress: { status, percentage: 30 }, timestamp: now - age });
  it.each([
    ["nothing stored", null, { kind: "none" }],
    ["a running task updated just now", entry("processing", 0), { kind: "resume", taskId: "x1", progress: { status: "processing", percentage: 30 } }],
    ["a running task just inside the window", entry("processing", RESUME_WINDOW_MS - 1), { kind: "resume" }],
    ["a running task past the window", entry("processing", RESUME_WINDOW_MS), { kind: "drop", unreadable: false }],
    ["a completed task", entry("completed", 5), { kind: "drop", unreadable: false }],
    ["a failed task", entry("failed", 5), { kind: "drop", unreadable: false }],
    ["text that is not JSON", "{oops", { kind: "drop", unreadable: true }],
    ["JSON of the wrong shape", "null", { kind: "drop", unreadable: true }],
  ])("%s", (_, raw, expected) => expect(restoreExtraction(raw, now)).toMatchObject(expected));
});

describe("a stored extraction on arbitrary input", () => {
  const now = 1_700_000_000_000;
  const field = fc.oneof(fc.jsonValue({ maxDepth: 1 }), fc.string({ maxLength: 4 }), fc.double());
  const stored = fc.oneof(
    fc
      .record(
        {
          taskId: fc.oneof(fc.string({ maxLength: 3 }), field),
          timestamp: fc.oneof(fc.integer({ min: now - 2 * RESUME_WINDOW_MS, max: now + 1000 }), field),
          progress: fc.oneof(fc.record({ status: fc.oneof(fc.constantFrom("processing", "completed", "error"), field), message: field, percentage: field, currentPage: field, totalPages: field }, { requiredKeys: [] }), field),
        },
        { requiredKeys: [] },
      )
      .map((value) => JSON.stringify(value)),
    fc.string(),
  );

  it("never throws, and resumes only with progress of the shape the panel draws", () => {
    assertProperty(
      fc.property(stored, (text) => {
        const restored = restoreExtraction(text, now);
        if (restored.kind !== "resume") return;
        const { status, message, percentage, currentPage, totalPages } = restored.progress;
        expect(typeof status).toBe("string");
        expect(message === undefined || typeof message === "string").toBe(true);
        for (const n of [percentage, currentPage, totalPages]) expect(n === undefined || Number.isFinite(n)).toBe(true);
      }),
      // A stored message that was an object once reached the panel, which cannot draw it.
      { numRuns: 500, examples: [[`{"taskId":"t","timestamp":${now},"progress":{"status":"processing","message":{"a":1}}}`]] },
    );
  });
});

describe("a template read again after a lost answer", () => {
  it.each([
    ["a section the editor does not hold", { sectionGroups: [{ id: "top" }, { id: "new" }] }, true],
    ["only the editor's sections", { sectionGroups: [{ id: "top" }, { id: "s1" }] }, false],
    ["fewer sections than the editor", { sectionGroups: [{ id: "top" }] }, false],
    ["no sections", { id: "t1" }, false],
    ["sections without ids", { sectionGroups: [{ name: "x" }, null] }, false],
    ["no template", null, false],
  ])("%s: %s", (_, template, gained) => expect(gainedSections(["top", "s1"], template)).toBe(gained));
});
