// Following a template extraction: which "task_update" messages belong to it, what the panel shows,
// and the remembered task a reopened editor resumes.

import { taskUpdateRecord } from "../../../knowledge/status/taskUpdateMessage";

export type ExtractionType = "minimal" | "standard" | "detailed";
export type ExtractionPreferences = { extractionType: ExtractionType; focusAreas: string; specialInstructions: string };
export const defaultPreferences: ExtractionPreferences = { extractionType: "standard", focusAreas: "", specialInstructions: "" };

export type ExtractionProgress = { status: string; message?: string; percentage?: number; currentPage?: number; totalPages?: number };
export type StoredExtraction = { taskId: string; progress: ExtractionProgress; timestamp: number };

export const TASK_NAME = "template_extraction";
export const RESUME_WINDOW_MS = 600_000;
export const STARTING: ExtractionProgress = { status: "processing", message: "Starting template extraction...", percentage: 0 };

export const extractionKey = (templateId: string) => `template_extraction_${templateId}`;

export type Outcome = "running" | "completed" | "failed";

export function outcomeOf(status: string): Outcome {
  if (status === "completed") return "completed";
  return status === "error" || status === "failed" ? "failed" : "running";
}

const text = (value: unknown) => (typeof value === "string" ? value : undefined);
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : undefined);

/** The progress a message carries when it is about `taskId`'s extraction, else null. */
export function progressFrom(payload: unknown, taskId: string): ExtractionProgress | null {
  const m = taskUpdateRecord(payload);
  if (!m || m.task_id !== taskId || m.task_name !== TASK_NAME || typeof m.status !== "string") return null;
  return progressOf(m.status, m);
}

/** The fields the panel draws, each of its own type; others are left out. */
function progressOf(status: string, m: Record<string, unknown>): ExtractionProgress {
  return { status, message: text(m.message), percentage: count(m.percentage), currentPage: count(m.currentPage), totalPages: count(m.totalPages) };
}

export type Restored = { kind: "resume"; taskId: string; progress: ExtractionProgress } | { kind: "drop"; unreadable: boolean } | { kind: "none" };

/** What a stored entry means when the editor opens at `now`: resume it, or drop it (old, finished or unreadable). */
export function restoreExtraction(raw: string | null, now: number): Restored {
  if (raw === null) return { kind: "none" };
  let stored: Partial<StoredExtraction>;
  try {
    stored = JSON.parse(raw) as Partial<StoredExtraction>;
  } catch {
    return { kind: "drop", unreadable: true };
  }
  const { taskId, progress, timestamp } = stored ?? {};
  if (typeof taskId !== "string" || typeof progress?.status !== "string" || typeof timestamp !== "number") return { kind: "drop", unreadable: true };
  if (now - timestamp >= RESUME_WINDOW_MS || outcomeOf(progress.status) !== "running") return { kind: "drop", unreadable: false };
  return { kind: "resume", taskId, progress: progressOf(progress.status, progress) };
}

/** The files as the procedure takes them: data URLs numbered from 1 in the order chosen. */
export function documentImages(urls: string[]): { url: string; page: number }[] {
  return urls.map((url, index) => ({ url, page: index + 1 }));
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

/**
 * Whether the template as the appliance holds it has sections the editor does not (`known`): an
 * extraction whose answer was lost has updated it.
 */
export function gainedSections(known: readonly string[], template: unknown): boolean {
  const sections = isRecord(template) && Array.isArray(template.sectionGroups) ? (template.sectionGroups as unknown[]) : [];
  return sections.some((section) => isRecord(section) && typeof section.id === "string" && !known.includes(section.id));
}
