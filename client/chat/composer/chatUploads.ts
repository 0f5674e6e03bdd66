// The chat's upload sequences: the files of one pick are uploaded one after the other, each
// name waiting in the upload queue until its own upload ends, whatever the outcome.
import type { StoredFile } from "../../knowledge/upload/applianceUploads";
import type { UploadOutcome } from "../../knowledge/upload/uploadOutcome";
import type { PendingAttachment } from "./pendingAttachments";

export interface UploadQueue {
  add(names: readonly string[]): void;
  /** Takes one occurrence of the name out of the queue. */
  remove(name: string): void;
}

export interface ChatUploadDeps {
  uploadFile(file: File): Promise<UploadOutcome<StoredFile>>;
  queue: UploadQueue;
  addPending(attachment: PendingAttachment): void;
  notify: { success(message: string): void; error(message: string): void };
}

export interface DocumentUploadDeps extends ChatUploadDeps {
  createClientId(): string;
  /** Starts the knowledge-base step in the background; its failures are its own to report. */
  processDocumentForRAG(file: File, attachment: PendingAttachment & { clientId: string }): void;
}

async function uploadEach(
  files: readonly File[],
  deps: ChatUploadDeps,
  onStored: (file: File, stored: StoredFile) => void,
): Promise<void> {
  deps.queue.add(files.map((file) => file.name));
  for (const file of files) {
    try {
      const outcome = await deps.uploadFile(file);
      if (outcome.status === "uploaded") onStored(file, outcome.value);
      else if (outcome.status === "failed") deps.notify.error(outcome.error);
    } catch (error) {
      console.error("Upload failed:", error);
      deps.notify.error(`Failed to upload ${file.name}`);
    } finally {
      deps.queue.remove(file.name);
    }
  }
}

/** Images from the image picker; anything that is not an image is skipped. */
export function uploadImages(files: readonly File[], deps: ChatUploadDeps): Promise<void> {
  const images = files.filter((file) => file.type.startsWith("image/"));
  return uploadEach(images, deps, (_file, { url, name, type }) => {
    deps.addPending({ url, name, contentType: type });
    deps.notify.success(`File ${name} uploaded successfully`);
  });
}

/** Documents from the file picker: attached as plain files, then indexed in the background. */
export function uploadDocuments(files: readonly File[], deps: DocumentUploadDeps): Promise<void> {
  return uploadEach(files, deps, (file, { url, name, type }) => {
    const attachment = { url, name, contentType: type, clientId: deps.createClientId() };
    deps.addPending(attachment);
    deps.processDocumentForRAG(file, attachment);
  });
}
