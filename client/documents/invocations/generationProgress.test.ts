import { describe, expect, test } from "vitest";
import { generationReducer, idleGeneration, restoredGeneration, sectionShare, type GenerationEvent, type GenerationState } from "./generationProgress";

const update = (status: string, data: Record<string, unknown> = {}, extra: Record<string, unknown> = {}, taskId = "t1"): GenerationEvent => ({
  type: "message",
  payload: JSON.stringify({ task_id: taskId, status, task_data: data, ...extra }),
});
const section = (n: number, name = `S${n}`) => update("processing", { message: `Generando: ${name}`, currentSection: n, totalSections: 4, sectionName: name });
const run = (events: GenerationEvent[], from: GenerationState = idleGeneration) => events.reduce(generationReducer, from);
const following: GenerationEvent[] = [{ type: "starting" }, { type: "started", taskId: "t1" }];

describe("generation progress", () => {
  test.each<[string, GenerationEvent[], Partial<GenerationState>]>([
    ["sending shows the preparation", [{ type: "starting" }], { busy: true, progress: { status: "starting", message: "Preparing document generation..." } }],
    ["a failed save ends the busy state and clears progress", [{ type: "starting" }, { type: "saveFailed" }], { busy: false, progress: null, taskId: null }],
    ["sections move the bar", [...following, section(1), section(2)], { busy: true, progress: { status: "processing", message: "Generando: S2", currentSection: 2, totalSections: 4, sectionName: "S2" } }],
    ["a duplicate changes nothing", [...following, section(2), section(2)], { progress: { status: "processing", message: "Generando: S2", currentSection: 2, totalSections: 4, sectionName: "S2" } }],
    ["a late earlier section does not move the bar back", [...following, section(3), section(2)], { progress: { status: "processing", message: "Generando: S3", currentSection: 3, totalSections: 4, sectionName: "S3" } }],
    ["another task's message is ignored", [...following, section(1), update("processing", { currentSection: 3 }, {}, "other")], { progress: { status: "processing", message: "Generando: S1", currentSection: 1, totalSections: 4, sectionName: "S1" } }],
    ["an update sent as an object reads the same", [...following, { type: "message", payload: { task_id: "t1", status: "processing", task_data: { currentSection: 1, totalSections: 4 } } }], { progress: { status: "processing", message: "Processing...", currentSection: 1, totalSections: 4 } }],
    ["unreadable text is skipped", [...following, { type: "message", payload: "{not json" }], { busy: true, taskId: "t1" }],
    ["a message without text reads Processing...", [...following, update("queued")], { progress: { status: "queued", message: "Processing..." } }],
    ["completed with the document ends the task", [...following, section(4), update("completed", { editorId: "e9" })], { busy: false, taskId: null, progress: null, editorId: "e9" }],
    ["completed without a document keeps following", [...following, update("completed", { message: "Quasi" })], { busy: true, taskId: "t1", editorId: null, progress: { status: "completed", message: "Quasi" } }],
    [
      "a failure names its section and ends the task",
      [...following, section(1), update("failed", { currentSection: 2, totalSections: 4, sectionName: "Budget" }, { error: "Sezione non scritta" })],
      { busy: false, taskId: null, progress: null, failure: { error: "Sezione non scritta", currentSection: 2, totalSections: 4, sectionName: "Budget" } },
    ],
    ["a failure without error text", [...following, update("failed")], { failure: { error: "Document generation failed" } }],
    ["messages after the end are ignored", [...following, update("completed", { editorId: "e9" }), update("failed"), section(1)], { busy: false, progress: null, failure: null, editorId: "e9" }],
    ["sending again clears the failure", [...following, update("failed"), { type: "starting" }], { busy: true, failure: null }],
    ["connecting tells the user", [...following, { type: "connected" }], { progress: { status: "started", message: "Connected to server, monitoring progress..." } }],
    ["a connection error tells the user", [...following, { type: "connectionError" }], { progress: { status: "started", message: "Connection failed, retrying..." } }],
    ["connecting without progress shows nothing", [{ type: "connected" }], { progress: null }],
  ])("%s", (_, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });

  test("a screen opened again is never busy on a remembered task, and follows it again only when the task speaks", () => {
    const reopened = restoredGeneration({ taskId: "t1" }, true);
    expect(reopened).toMatchObject({ busy: false, taskId: "t1", progress: null, failure: { unconfirmed: true } });
    expect(run([section(2)], reopened)).toMatchObject({ busy: true, failure: null, progress: { currentSection: 2 } });
    expect(run([update("completed", { editorId: "e1" })], reopened)).toMatchObject({ busy: false, editorId: "e1", failure: null });
    expect(run([{ type: "starting" }], reopened)).toMatchObject({ busy: true, failure: null });
    expect(restoredGeneration({ taskId: "t1" }, false)).toEqual(idleGeneration);
    expect(restoredGeneration({ failure: { error: "x", sectionName: "Budget" } }, true)).toMatchObject({ busy: false, failure: { sectionName: "Budget" } });
    expect(restoredGeneration(null, true)).toEqual(idleGeneration);
  });

  test("the bar reads Section 2 of 4 at 50 %, and nothing without both numbers", () => {
    expect(sectionShare({ status: "processing", message: "", currentSection: 2, totalSections: 4 })).toEqual({ current: 2, total: 4, percent: 50 });
    expect(sectionShare({ status: "processing", message: "", currentSection: 2 })).toBeNull();
    expect(sectionShare({ status: "processing", message: "", currentSection: 0, totalSections: 0 })).toBeNull();
  });
});
