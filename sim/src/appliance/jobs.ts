import type { Deps } from "../deps.ts";
import { newId } from "../ids.ts";
import type { ArtifactState, FileTaskRecord, FolderEntry, InvocationRecord, TemplateRecord, User, VectorRecord } from "../state/types.ts";
import type { Job } from "./pipeline.ts";

/** Generators of the "task_update" messages the appliance sends while it works. */

interface FileTask {
  entry: FolderEntry;
  taskId: string;
  clientId?: string;
  fileId: string;
  pages: number;
  fails: boolean;
}

function fileUpdate(task: FileTask, status: string, data: Record<string, unknown>) {
  const { entry } = task;
  return {
    task_id: task.taskId,
    task_name: "document_processing",
    status,
    ...(task.clientId ? { client_id: task.clientId } : {}),
    task_data: {
      ...(task.clientId ? { client_id: task.clientId } : {}),
      file_id: task.fileId,
      vector_id: entry.vectorId,
      collection_id: entry.vectorId,
      collection: entry.vectorId,
      colpaliStatus: entry.colpaliStatus,
      colpaliProgress: entry.colpaliProgress,
      graphragStatus: entry.graphragStatus,
      graphragProgress: entry.graphragProgress,
      ...data,
    },
  };
}

/**
 * An uploaded file through both phases: search (validation, optimization, embedding page
 * by page, image analysis) then graph (knowledge-graph extraction). A file whose name
 * contains "fail" stops with an error during embedding.
 */
export function fileJob(deps: Deps, task: FileTask): Job {
  const { entry, ...record } = task;
  const state = deps.store.state;
  state.fileTasks = state.fileTasks.filter((t) => t.entryId !== entry.id).concat({ entryId: entry.id, ...record });
  deps.store.changed();
  return untilDone(deps, task);
}

function* untilDone(deps: Deps, task: FileTask): Job {
  try {
    yield* fileSteps(deps, task);
  } finally {
    deps.store.state.fileTasks = deps.store.state.fileTasks.filter((t) => t.entryId !== task.entry.id);
    deps.store.changed();
  }
}

function* fileSteps(deps: Deps, task: FileTask): Job {
  const { entry } = task;
  const set = (fields: Partial<FolderEntry>) => { Object.assign(entry, fields); deps.store.changed(); };

  set({ status: "uploading" });
  yield fileUpdate(task, "uploading", { message: "Uploading document...", progress: 0 });
  set({ status: "processing", colpaliStatus: "in_progress", colpaliProgress: 5 });
  yield fileUpdate(task, "processing", { phase: "validation", message: "Validating document..." });
  set({ colpaliProgress: 25 });
  yield fileUpdate(task, "processing", { phase: "optimization", message: "Optimizing document..." });
  for (let page = 1; page <= task.pages; page++) {
    if (task.fails && page === Math.ceil(task.pages / 2)) {
      set({ status: "failed", colpaliStatus: "failed" });
      yield fileUpdate(task, "failed", { phase: "error", message: "Processing failed", error: `Cannot read page ${page} of ${entry.name}` });
      return;
    }
    set({ colpaliProgress: 45 });
    yield fileUpdate(task, "processing", {
      phase: "embedding", progress: 30 + Math.round((page / task.pages) * 25), message: "Creating embeddings...", current_page: page, total_pages: task.pages,
    });
  }
  set({ status: "colpali_processing", colpaliProgress: 60 });
  yield fileUpdate(task, "colpali_processing", { phase: "colpali", message: "Analyzing content..." });
  set({ status: "colpali_completed", colpaliStatus: "completed", colpaliProgress: 100, graphragStatus: "pending" });
  yield fileUpdate(task, "colpali_completed", { phase: "saving_results", progress: 70 });
  set({ status: "graphrag_processing", graphragStatus: "in_progress", graphragProgress: 85 });
  yield fileUpdate(task, "graphrag_processing", { phase: "graphrag", message: "Extracting knowledge graph entities and relationships..." });
  set({ status: "completed", graphragStatus: "completed", graphragProgress: 100 });
  yield fileUpdate(task, "graphrag_completed", { phase: "completed", progress: 100, message: "Knowledge graph completed" });
}

export function newFileTask(entry: FolderEntry, fileId: string, clientId: string | undefined): FileTask {
  return { entry, taskId: `task-${newId()}`, ...(clientId ? { clientId } : {}), fileId, pages: 3, fails: /fail/i.test(entry.name) };
}

/** Files whose processing a stop interrupted start over, as an appliance does after a restart. */
export function resumeFileJobs(deps: Deps): void {
  const records: FileTaskRecord[] = deps.store.state.fileTasks;
  for (const { entryId, ...record } of records) {
    const entry = deps.store.state.entries.find((e) => e.id === entryId);
    if (entry) deps.pipeline.add(fileJob(deps, { ...record, entry }));
  }
}

/** A collection's knowledge-graph analysis, then its summary (messages keyed by the collection id). */
export function* graphJob(deps: Deps, vector: VectorRecord): Job {
  const update = (status: string, progress: number, message: string) => ({
    task_id: vector.id, task_name: "graphrag_analysis", status,
    task_data: { collection_id: vector.id, vector_id: vector.id, progress, message },
  });
  const set = (status: string) => { vector.graphrag.status = status; deps.store.changed(); };
  yield update("graphrag_queued", 0, "Knowledge graph analysis queued...");
  set("in_progress");
  yield update("graphrag_starting", 10, "Starting knowledge graph analysis...");
  yield update("graphrag_processing", 40, "Building knowledge graph...");
  yield update("graphrag_progress", 70, "Analyzing entities and relationships...");
  yield update("summary_started", 10, "Starting collection summary...");
  yield update("summary_progress", 60, "Generating collection summary...");
  const files = deps.store.state.entries.filter((e) => e.vectorId === vector.id && !e.isDir);
  vector.graphrag.summary = {
    summary_text: `La raccolta **${vector.name}** contiene ${files.length} documenti.`,
    stats: { entity_type_counts: { person: 3, organization: 2, location: 2 }, relationship_count: 11 },
    top_entities: [{ name: "Demo S.r.l.", type: "organization", mentions: 8 }, { name: "Ada Demo", type: "person", mentions: 5 }],
    generated_at: new Date(),
  };
  yield update("summary_completed", 100, "Collection summary completed");
  set("completed");
  yield update("graphrag_completed", 100, "Knowledge graph completed");
}

/** Template extraction: one message per page, then new sections on the template. */
const extractedNames = {
  minimal: ["Introduzione", "Conclusioni"],
  standard: ["Introduzione", "Analisi", "Conclusioni"],
  detailed: ["Introduzione", "Contesto", "Analisi", "Proposta", "Conclusioni"],
};

export type ExtractionAsk = { pages: number; extractionType?: keyof typeof extractedNames; specialInstructions?: string };

/**
 * One message per page, then the sections the detail level asks for. Special instructions
 * containing "fail" end the task `failed` after the last page, adding nothing.
 */
export function* extractionJob(deps: Deps, template: TemplateRecord, taskId: string, ask: ExtractionAsk): Job {
  const { pages } = ask;
  const update = (status: string, message: string, percentage: number, currentPage?: number) => ({
    task_id: taskId, task_name: "template_extraction", status, message, percentage,
    ...(currentPage ? { currentPage, totalPages: pages } : {}),
    task_data: { message, progress: percentage },
  });
  yield update("processing", "Starting template extraction...", 0);
  for (let page = 1; page <= pages; page++) {
    yield update("processing", `Analyzing page ${page} of ${pages}...`, Math.round((page / pages) * 90), page);
  }
  if (ask.specialInstructions?.toLowerCase().includes("fail")) {
    yield update("failed", `Extraction failed on page ${pages}`, 90, pages);
    return;
  }
  const now = Date.now();
  for (const [i, name] of extractedNames[ask.extractionType ?? "standard"].entries()) {
    template.sectionGroups.push({
      id: newId(), documentTemplateId: template.id, position: template.sectionGroups.length, modelId: null, name, top: false,
      time: new Date(now + i), maxCaracter: 1000, prompt: "", argumentation: [], integration: [],
    });
  }
  template.updatedAt = new Date();
  deps.store.changed();
  yield update("completed", "Template extraction completed", 100);
}

const artifactSections = ["Introduzione", "Contesto", "Analisi", "Conclusioni"];

/**
 * An artifact written by the chat: tool calls and sections announced one by one, then
 * the finished document (a new editor record).
 */
export function* artifactJob(deps: Deps, user: User, artifact: ArtifactState, title: string): Job {
  const update = (status: string, data: Record<string, unknown>) => ({
    task_id: artifact.taskId, task_name: "artifact_generation", status, client_id: artifact.clientId,
    task_data: { client_id: artifact.clientId, invocation_id: artifact.invocationId, ...data },
  });
  const save = () => deps.store.changed();
  yield update("processing", { message: "Preparazione del documento...", progress: 5 });
  for (const [i, sectionName] of artifactSections.entries()) {
    artifact.currentSection = sectionName;
    save();
    yield update("section_generation_start", { sectionName, message: `Generando: ${sectionName}`, progress: 10 + i * 20 });
    const toolName = i % 2 === 0 ? "webSearch" : "documentSearch";
    artifact.lastToolCall = { name: toolName };
    yield update("tool_call_start", { toolName, args: { query: sectionName }, message: `AI sta usando: ${toolName}` });
    yield update("tool_call_complete", { toolName, message: `${toolName} completato` });
    artifact.lastToolCall = null;
    artifact.completedSections.push(sectionName);
    save();
    yield update("section_complete", { sectionName, message: `Sezione completata: ${sectionName}`, progress: 20 + i * 20 });
  }
  const body = artifactSections.map((s) => `<h2>${s}</h2><p>Contenuto generato per la sezione ${s}.</p>`).join("");
  const now = new Date();
  const editorId = newId();
  deps.store.state.editors.push({ id: editorId, userId: user.id, name: title, data: `<h1>${title}</h1>${body}`, templateContent: "", loved: false, createdAt: now, updatedAt: now });
  Object.assign(artifact, { editorId, isCompleted: true, currentSection: "", status: "completed" });
  save();
  yield update("completed", {
    message: "Documento completato", progress: 100, editorId, editorUrl: `/inter/editor/${editorId}`,
    stats: { sectionsGenerated: artifactSections.map((name) => ({ name })) },
  });
}

/**
 * Document generation of an invocation; its messages travel as JSON text. A section whose name
 * contains "fail" fails the first time an invocation writes it; a new request for the same
 * invocation resumes after the sections already written.
 */
export function* generationJob(deps: Deps, user: User, invocation: InvocationRecord, template: TemplateRecord, taskId: string): Job {
  const sections = template.sectionGroups.filter((s) => !s.top);
  const totalSections = sections.length;
  const update = (status: string, data: Record<string, unknown>, error?: string) =>
    JSON.stringify({ task_id: taskId, task_name: "document_generation", status, ...(error ? { error } : {}), task_data: { invocation_id: invocation.id, ...data } });
  const written = (invocation.written ??= {});
  const done = sections.filter((s) => s.id in written).length;
  yield update("processing", {
    message: done ? `Ripresa dalla sezione ${done + 1}...` : "Avvio della generazione...", currentSection: done, totalSections,
  });
  for (const [i, section] of sections.entries()) {
    if (section.id in written) continue;
    const failed = (invocation.failedSections ??= []);
    if (/fail/i.test(section.name) && !failed.includes(section.id)) {
      failed.push(section.id);
      deps.store.changed();
      yield update("failed", { message: `Errore nella sezione: ${section.name}`, currentSection: i + 1, totalSections, sectionName: section.name },
        `La sezione "${section.name}" non è stata scritta`);
      return;
    }
    yield update("processing", { message: `Generando: ${section.name}`, currentSection: i + 1, totalSections, sectionName: section.name });
    written[section.id] = `<h2>${section.name}</h2><p>Testo generato per ${section.name}.</p>`;
    deps.store.changed();
  }
  const now = new Date();
  const editorId = newId();
  const title = invocation.name || template.name;
  const body = sections.map((s) => written[s.id] ?? "").join("");
  deps.store.state.editors.push({ id: editorId, userId: user.id, name: title, data: `<h1>${title}</h1>${body}`, templateContent: "", loved: false, createdAt: now, updatedAt: now });
  invocation.written = {};
  deps.store.changed();
  yield update("completed", { message: "Documento generato", currentSection: totalSections, totalSections, editorId });
}
