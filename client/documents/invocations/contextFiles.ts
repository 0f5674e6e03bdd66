// Context file slots: the template's collections that take files, and what each slot shows.
import type { DocTemplateRecord, InvocationRecord } from "../../core/transport/catalogue";

export type Slot = { slotId: string; collectionId: string; description: string };
export type SlotView = { fileName: string | null; loading: boolean; failed: boolean };
/** What this window knows of a slot: a file being sent, removed (no name), or that failed to be sent. */
export type LocalSlot = { fileName: string | null; loading: boolean; failed?: boolean };

/** A description held as a rich-text block list reads as its text. */
export function flattenDescription(desc: unknown): string {
  if (typeof desc === "string") return desc;
  if (Array.isArray(desc)) return desc.map(flattenDescription).filter(Boolean).join("\n");
  if (desc && typeof desc === "object") {
    const node = desc as { text?: unknown; children?: unknown; content?: unknown };
    if (typeof node.text === "string") return node.text;
    return flattenDescription(node.children ?? node.content ?? "").replace(/\n/g, "");
  }
  return "";
}

export function contextSlots(template: DocTemplateRecord | null | undefined): Slot[] {
  return (template?.DocumentTemplateOnVector ?? [])
    .filter((link) => !link.static)
    .map((link) => ({ slotId: link.id, collectionId: link.Vector.id, description: flattenDescription(link.Vector.desc) }));
}

const ready = (status: string) => status === "DONE" || status === "complete";
const failed = (status: string) => status === "ERROR" || status === "error";

/**
 * What a slot shows: a file being sent (local), or the invocation's file with its processing state.
 * A file sent but not yet in the fetched record counts as processing; one whose sending failed here
 * shows as failed whatever the record says (the appliance may still list it as loading).
 */
export function slotView(slotId: string, record: InvocationRecord | null | undefined, local: LocalSlot | undefined): SlotView {
  if (local?.loading) return { fileName: local.fileName, loading: true, failed: false };
  if (local && local.fileName === null) return { fileName: null, loading: false, failed: false };
  if (local?.failed) return { fileName: local.fileName, loading: false, failed: true };
  const file = record?.files?.find((entry) => entry.fileRef === slotId);
  if (!file) return local?.fileName ? { fileName: local.fileName, loading: true, failed: false } : { fileName: null, loading: false, failed: false };
  const status = file.file?.status ?? "";
  return { fileName: file.file?.name ?? "", loading: !ready(status) && !failed(status), failed: failed(status) };
}

/** The status a context file is registered with before its bytes are sent. */
export const REGISTERED = "loading";

type FileEntry = NonNullable<InvocationRecord["files"]>[number];

/** The registration of the file sent as `fileId` into a slot, as the invocation holds it. */
export function registrationOf(record: InvocationRecord | null | undefined, slotId: string, fileId: string): FileEntry | undefined {
  return record?.files?.find((entry) => entry.fileRef === slotId && entry.fileId === fileId);
}

/** Whether the appliance took a registered file into its collection: its status moved on from the one it was registered with. */
export function takenIntoCollection(entry: FileEntry | undefined): boolean {
  return entry !== undefined && (entry.file?.status ?? REGISTERED) !== REGISTERED;
}
