/** The multipart upload calls to the appliance: "/api/upload" (two forms) and "/api/files/upload". */
import { failed, postForm, readJson, type AuthenticatedRequest, type UploadOutcome, type UploadTarget } from "./uploadOutcome";

/**
 * One file of a knowledge-base upload run. The file keeps its folder path as its
 * name when it was picked with a folder (`relativePath` for files dropped with their
 * folder, whose own relative path is empty). Answers the server's JSON (unused by callers).
 */
export function uploadToKnowledgeBase(
  request: AuthenticatedRequest,
  target: UploadTarget & { collectionId: string; fileId: string; file: File; relativePath?: string },
): Promise<UploadOutcome<unknown>> {
  const { collectionId, fileId, file, relativePath } = target;
  const form = new FormData();
  form.append("collection", collectionId);
  form.append("file_id", fileId);
  form.append("files", file, relativePath || file.webkitRelativePath || file.name);
  return postForm(
    request,
    target,
    "/api/upload",
    form,
    async (response) => {
      if (!response.ok) {
        const body = await response.text();
        return failed(`Upload failed: ${response.status} ${response.statusText} - ${body}`);
      }
      return { status: "uploaded", value: await readJson(response) };
    },
    "Upload failed",
  );
}

/** A chat attachment handed to the knowledge pipeline under its temporary collection. */
export function uploadChatDocument(
  request: AuthenticatedRequest,
  target: UploadTarget & { collectionId: string; clientId: string; file: File },
): Promise<UploadOutcome<void>> {
  const { collectionId, clientId, file } = target;
  const form = new FormData();
  form.append("collection", collectionId);
  form.append("files", file, file.name);
  form.append("client_id", clientId);
  form.append("is_chat_upload", "true");
  return postForm(
    request,
    target,
    "/api/upload",
    form,
    async (response) =>
      response.ok ? { status: "uploaded", value: undefined } : failed("Failed to upload to vector database"),
    "Failed to upload to vector database",
  );
}

export interface StoredFile {
  url: string;
  name: string;
  type: string;
}

function storedFileOf(value: unknown): StoredFile | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const { url, name, type } = value as Record<string, unknown>;
  const present = (field: unknown): field is string => typeof field === "string" && field !== "";
  return present(url) && present(name) && present(type) ? { url, name, type } : undefined;
}

function errorOf(body: unknown): string {
  if (typeof body === "object" && body !== null) {
    const { error } = body as Record<string, unknown>;
    if (typeof error === "string" && error !== "") return error;
  }
  return "Upload failed";
}

/** A plain file stored by the appliance; answers where it lives. */
export function uploadFile(
  request: AuthenticatedRequest,
  target: UploadTarget & { file: File },
): Promise<UploadOutcome<StoredFile>> {
  const form = new FormData();
  form.append("file", target.file);
  return postForm(
    request,
    target,
    "/api/files/upload",
    form,
    async (response) => {
      const body = await readJson(response);
      if (response.ok) {
        const stored = storedFileOf(body);
        return stored ? { status: "uploaded", value: stored } : failed("Upload succeeded but received incomplete data");
      }
      if (body === undefined) return failed(`Upload failed: ${response.statusText || "Server error"}`);
      return failed(errorOf(body));
    },
    "Failed to upload file",
  );
}
