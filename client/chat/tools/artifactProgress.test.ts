import { describe, expect, it } from "vitest";
import { applyTaskUpdate, emptyTaskUpdateState, type AttachmentStatusEntry } from "../../knowledge/status/taskUpdate";
import {
  applyStatusRecord,
  EMPTY_PROGRESS,
  progressFromSaved,
  progressLine,
  readSavedState,
  recordKeyOf,
  sectionsLine,
  toolDisplayName,
  type ArtifactProgress,
} from "./artifactProgress";

const record = (wsStatus: string, task_data: Record<string, unknown> = {}, more: Partial<AttachmentStatusEntry> = {}): AttachmentStatusEntry => ({
  status: "processing",
  progress: 0,
  message: "",
  wsStatus,
  task_data,
  timestamp: 0,
  ...more,
});

const tool = (name: string) => ({ name, displayName: toolDisplayName(name), timestamp: 0 });
const at = (p: Partial<ArtifactProgress>): ArtifactProgress => ({ ...EMPTY_PROGRESS, ...p });

describe("artifact tool display names", () => {
  it.each([
    ["pubmed_search_articles", "Ricerca Articoli"],
    ["webSearch", "Ricerca Web"],
    ["web_search", "Ricerca Web"],
    ["fetch_url", "Recupero Contenuti Web"],
    ["calculate", "Calcolo"],
    ["addReasoningStep", "Ragionamento"],
    ["universal_search", "Ricerca Universale"],
    ["documentSearch", "Elaborazione Documento"],
    ["analyze_table", "Analisi"],
    ["summarize", "Summarize"],
    ["", ""],
  ])("%s → %s", (name, shown) => {
    expect(toolDisplayName(name)).toBe(shown);
  });
});

describe("applying status records to an artifact card", () => {
  it.each<[string, ArtifactProgress, AttachmentStatusEntry, Partial<ArtifactProgress>]>([
    ["a tool starts", EMPTY_PROGRESS, record("tool_call_start", { toolName: "webSearch", args: { q: 1 } }), { lastToolCall: { ...tool("webSearch"), args: { q: 1 }, status: "processing" } }],
    ["the tool name is read from the message", EMPTY_PROGRESS, record("tool_call_start", {}, { message: "AI sta usando:   fetch_page ora" }), { lastToolCall: { ...tool("fetch_page"), status: "processing" } }],
    ["the same tool starting again is kept", at({ lastToolCall: tool("webSearch") }), record("tool_call_start", { toolName: "webSearch" }), { lastToolCall: tool("webSearch") }],
    ["its end clears it", at({ lastToolCall: tool("webSearch") }), record("tool_call_end", { toolName: "webSearch" }), { lastToolCall: null }],
    ["another tool's end does not", at({ lastToolCall: tool("webSearch") }), record("tool_call_complete", { toolName: "fetch" }), { lastToolCall: tool("webSearch") }],
    ["a section starts", EMPTY_PROGRESS, record("section_generation_start", { sectionName: "Intro" }), { currentSection: "Intro" }],
    ["progress names a new section", at({ currentSection: "Intro" }), record("generation_progress", { sectionName: "Analisi" }), { currentSection: "Analisi" }],
    ["the current section completes", at({ currentSection: "Intro" }), record("section_complete", { sectionName: "Intro" }), { currentSection: "", completedSections: ["Intro"] }],
    ["a completed section joins once", at({ currentSection: "B", completedSections: ["A"] }), record("section_complete", { sectionName: "A" }), { currentSection: "B", completedSections: ["A"] }],
    [
      "completion with an editor id and stats",
      at({ currentSection: "C", lastToolCall: tool("fetch"), completedSections: ["A"] }),
      record("completed", { editorId: "e1", stats: { sectionsGenerated: [{ name: "A" }, { name: "B" }, { name: "C" }] } }, { status: "completed" }),
      { editorId: "e1", isCompleted: true, currentSection: "", lastToolCall: null, completedSections: ["A", "B", "C"] },
    ],
    ["the editor id from its address", EMPTY_PROGRESS, record("completed", { editorUrl: "/inter/editor/65ab-01f" }), { editorId: "65ab-01f", isCompleted: true }],
    ["the editor id from the message", EMPTY_PROGRESS, record("x", {}, { status: "completed", message: "Pronto: editor/abc123" }), { editorId: "abc123", isCompleted: true }],
    ["completion without an editor id changes nothing", at({ currentSection: "C" }), record("completed", { editorUrl: "/inter/editor/XYZ" }), { currentSection: "C", isCompleted: false }],
  ])("%s", (_, before, rec, after) => {
    expect(applyStatusRecord(before, rec, 0)).toEqual({ ...before, ...after });
  });

  it("follows the appliance's messages through the shared status reducer", () => {
    const ids = { client_id: "client-1", invocation_id: "inv-1" };
    const messages = [
      { status: "processing", task_data: { ...ids, message: "Preparazione del documento..." } },
      { status: "section_generation_start", task_data: { ...ids, sectionName: "Introduzione" } },
      { status: "tool_call_start", task_data: { ...ids, toolName: "webSearch", message: "AI sta usando: webSearch" } },
      { status: "tool_call_complete", task_data: { ...ids, toolName: "webSearch" } },
      { status: "section_complete", task_data: { ...ids, sectionName: "Introduzione" } },
      { status: "section_generation_start", task_data: { ...ids, sectionName: "Contesto" } },
      { status: "completed", task_data: { ...ids, editorId: "ed-1", stats: { sectionsGenerated: [{ name: "Introduzione" }, { name: "Contesto" }] } } },
    ];
    let state = emptyTaskUpdateState();
    let progress = EMPTY_PROGRESS;
    const lines: string[] = [];
    for (const message of messages) {
      state = applyTaskUpdate(state, { task_id: "artifact-1", client_id: "client-1", ...message }, 0);
      progress = applyStatusRecord(progress, state.entries["inv-1"]!, 0);
      lines.push(progressLine(progress, null));
    }
    expect(lines).toEqual([
      "Generazione documento in corso...",
      "Generando: Introduzione",
      "Generando: Introduzione",
      "Generando: Introduzione",
      "Generazione documento in corso...",
      "Generando: Contesto",
      "Generazione documento in corso...",
    ]);
    expect(progress).toMatchObject({ isCompleted: true, editorId: "ed-1", completedSections: ["Introduzione", "Contesto"] });
  });
});

describe("artifact progress texts", () => {
  const saved = (fields: Record<string, unknown>) => readSavedState({ isCompleted: false, ...fields });

  it.each<[string, Partial<ArtifactProgress>, Record<string, unknown> | null, string]>([
    ["own section first", { currentSection: "A", lastToolCall: tool("fetch") }, { currentSection: "S" }, "Generando: A"],
    ["then the running tool", { lastToolCall: tool("fetch") }, { currentSection: "S" }, "Recupero Contenuti Web in corso..."],
    ["then the saved section", {}, { currentSection: "S", status: "completed" }, "Generando: S"],
    ["then a saved completion", {}, { status: "completed", completedSections: ["a"] }, "Documento completato"],
    ["then the saved count", {}, { completedSections: ["a", "b"] }, "2 sezioni completate"],
    ["otherwise the generic line", {}, null, "Generazione documento in corso..."],
  ])("%s", (_, progress, savedFields, line) => {
    expect(progressLine(at(progress), savedFields && saved(savedFields))).toBe(line);
  });

  it.each<[string[], string[], string | undefined]>([
    [[], [], undefined],
    [["a"], ["x", "y"], "1 sezione completata"],
    [[], ["x", "y"], "2 sezioni completate"],
  ])("own %j, saved %j → %s", (own, stored, line) => {
    expect(sectionsLine(at({ completedSections: own }), saved({ completedSections: stored }))).toBe(line);
  });
});

describe("saved artifact state", () => {
  it("starts the card from the appliance's record", () => {
    const stored = readSavedState({ editorId: "e", lastToolCall: { name: "webSearch" }, isCompleted: true, currentSection: "", completedSections: ["A", { name: "B" }, 3], taskId: "t" });
    expect(progressFromSaved(stored)).toEqual({
      editorId: "e",
      lastToolCall: { name: "webSearch", displayName: "Ricerca Web" },
      isCompleted: true,
      currentSection: "",
      completedSections: ["A", "B"],
    });
    expect(progressFromSaved(readSavedState(null))).toEqual(EMPTY_PROGRESS);
  });

  it.each([
    [{ invocationId: "i", taskId: "t", clientId: "c" }, "i"],
    [{ taskId: "t", clientId: "c" }, "t"],
    [{ clientId: "c" }, "c"],
    [{}, "saved-task"],
  ])("looks records up under %j → %s", (ids, key) => {
    expect(recordKeyOf({ success: true, ...ids }, readSavedState({ taskId: "saved-task" }))).toBe(key);
  });
});
