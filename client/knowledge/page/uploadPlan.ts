/** Turns a selection of files (single files or whole folder trees) into upload items and batches. */
import type { UploadItem } from "./uploadState";

/** Uploads of one run in flight at a time; the next batch starts when the whole batch has settled. */
export const BATCH_SIZE = 3;

/** Operating-system bookkeeping files that no file manager shows or copies as documents. */
const SYSTEM_FILES = new Set([".DS_Store", "Thumbs.db", "desktop.ini"]);

/** A chosen file; files dropped with their folder carry the folder path in `path` (react-dropzone). */
export type PickedFile = File & { path?: string; relativePath?: string };

/** The file's path inside its chosen folder ("docs/a.pdf"), or "" for a file chosen on its own. */
export function relativePathOf(file: PickedFile): string {
  const given = file.webkitRelativePath || file.relativePath || file.path || "";
  const path = given.replace(/^(\.\/|\/)+/, "");
  return path.includes("/") ? path : "";
}

function randomSuffix(random: () => number): string {
  let text = "";
  while (text.length < 9) text += Math.floor(random() * 36).toString(36);
  return text;
}

/** Upload items in selection order, each with an id unique to this selection. */
export function planUploads(files: readonly PickedFile[], now: number, random: () => number = Math.random): UploadItem[] {
  return files.flatMap((file, index) => {
    if (SYSTEM_FILES.has(file.name)) return [];
    return [{
      id: `upload-${now}-${index}-${randomSuffix(random)}`,
      file,
      name: file.name,
      size: file.size,
      type: file.type,
      lastModified: file.lastModified,
      webkitRelativePath: relativePathOf(file),
      uploadStatus: "pending" as const,
      uploadProgress: 0,
    }];
  });
}

/** The next batch taken off the front of the queue. */
export function takeBatch<T>(queue: T[], size = BATCH_SIZE): T[] {
  return queue.splice(0, size);
}
