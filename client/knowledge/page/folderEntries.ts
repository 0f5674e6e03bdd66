/** What the appliance answers about a collection's contents: folder entries and statistics. */
import { numberField, textField } from "../status/taskUpdateMessage";

export type PhaseBadge = "none" | "pending" | "in_progress" | "completed" | "failed";

export interface FolderEntry {
  id: string;
  name: string;
  absolutePath: string;
  sizeMB: number;
  isDir: boolean;
  fileCount: number;
  /** Raw processing status. */
  status: string;
  colpaliStatus?: string;
  graphragStatus?: string;
  colpaliProgress?: number;
  graphragProgress?: number;
  parentSegments?: string[];
  /** The id this client gave the file at upload, if any. */
  client_id?: string;
}

export interface CollectionStats {
  fileInTotal: number;
  filePending: number;
  fileProcessing: number;
  fileCompleted: number;
  fileError: number;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function readEntry(raw: unknown): FolderEntry | undefined {
  if (!isRecord(raw)) return undefined;
  const id = textField(raw.id);
  if (id === undefined) return undefined;
  const segments = Array.isArray(raw.parentSegments) ? raw.parentSegments.filter((s): s is string => typeof s === "string") : undefined;
  return {
    id,
    name: typeof raw.name === "string" ? raw.name : "",
    absolutePath: typeof raw.absolutePath === "string" ? raw.absolutePath : "",
    sizeMB: numberField(raw.sizeMB) ?? 0,
    isDir: raw.isDir === true,
    fileCount: numberField(raw.fileCount) ?? 0,
    status: typeof raw.status === "string" ? raw.status : "",
    colpaliStatus: textField(raw.colpaliStatus),
    graphragStatus: textField(raw.graphragStatus),
    colpaliProgress: numberField(raw.colpaliProgress),
    graphragProgress: numberField(raw.graphragProgress),
    parentSegments: segments,
    client_id: textField(raw.client_id),
  };
}

/** The listing's entries in the server's order; entries without an id are skipped. */
export function readFolderEntries(raw: unknown): FolderEntry[] {
  if (!Array.isArray(raw)) return [];
  return raw.flatMap((item) => readEntry(item) ?? []);
}

export function readStats(raw: unknown): CollectionStats | undefined {
  if (!isRecord(raw)) return undefined;
  const count = (field: unknown) => numberField(field) ?? 0;
  return {
    fileInTotal: count(raw.fileInTotal),
    filePending: count(raw.filePending),
    fileProcessing: count(raw.fileProcessing),
    fileCompleted: count(raw.fileCompleted),
    fileError: count(raw.fileError),
  };
}
