// The collection settings form: its fields, when it differs from what is saved, what a save sends.
import type { CollectionRecord, CollectionSettings } from "../../core/transport/catalogue";

export interface VectorFields {
  name: string;
  desc: string;
  bio: string;
  folder: string;
}

export const DEFAULT_TOP_K = 6;
export const ICON_FOLDER = "vectorImage/";

export function fieldsOf(record: CollectionRecord): VectorFields {
  return { name: record.name ?? "", desc: record.desc ?? "", bio: record.bio ?? "", folder: record.folder ?? "" };
}

export function isDirty(fields: VectorFields, saved: VectorFields, icon: File | null): boolean {
  return icon !== null || fields.name !== saved.name || fields.desc !== saved.desc || fields.bio !== saved.bio || fields.folder !== saved.folder;
}

/** The whole settings object: a new icon's key or else the current image, topK 6 when unset. */
export function updateInput(record: CollectionRecord, fields: VectorFields, iconKey: string | undefined): CollectionSettings {
  return {
    name: fields.name,
    desc: fields.desc,
    bio: fields.bio,
    id: record.id,
    image: iconKey ?? record.image ?? null,
    topK: record.topK ?? DEFAULT_TOP_K,
    folder: fields.folder,
  };
}

export const FOLDER_NOT_FOUND = "Folder not found";

/** The one-line message of a folder check; found when the entry for `path` has a size above 0. */
export function folderCheckMessage(answer: unknown, path: string): { found: boolean; message: string } {
  const entry = typeof answer === "object" && answer !== null && Object.hasOwn(answer, path) ? (answer as Record<string, unknown>)[path] : undefined;
  const { size, file_count: files } = (typeof entry === "object" && entry !== null ? entry : {}) as { size?: unknown; file_count?: unknown };
  if (typeof size !== "number" || !(size > 0)) return { found: false, message: FOLDER_NOT_FOUND };
  const gigabytes = Math.round(size / 1_000_000_000);
  return { found: true, message: `Folder found of ${gigabytes}GB with ${typeof files === "number" ? files : 0} files` };
}
