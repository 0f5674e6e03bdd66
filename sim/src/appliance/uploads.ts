import type { IncomingMessage, ServerResponse } from "node:http";
import { timingSafeEqual } from "node:crypto";
import { requireUser } from "../auth/identity.ts";
import type { Deps } from "../deps.ts";
import { HttpError, readBody, sendJson, sendText } from "../http.ts";
import { newId } from "../ids.ts";
import { storageSignature } from "../procedures/storage.ts";
import { hasRight } from "../procedures/grants.ts";
import { requireReadAccess, signedReadPath } from "./fileAccess.ts";
import type { FolderEntry } from "../state/types.ts";
import { fileJob, newFileTask } from "./jobs.ts";
import { readMultipart } from "./multipart.ts";
import { entryPath } from "../state/paths.ts";

/** Folder names must not climb out of the collection. */
function safeSegments(path: string): string[] {
  const segments = path.split("/").filter((s) => s && s !== ".");
  if (segments.some((s) => s === "..")) throw new HttpError(400, `Invalid file path: ${path}`);
  return segments;
}

/**
 * POST "/api/upload": files into a collection (knowledge base form with "file_id", or the chat
 * form with "client_id" and "is_chat_upload"). Each file then walks the processing pipeline.
 */
export async function collectionUpload(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  const user = await requireUser(req, deps);
  const form = await readMultipart(req, deps.control.uploadLimitBytes);
  const collection = form.fields.collection;
  if (!collection) throw new HttpError(400, "Missing field: collection");
  const state = deps.store.state;
  if (!state.vectors.some((v) => v.id === collection) || !hasRight(state, user.id, collection, "vector", "view")) {
    throw new HttpError(404, `Collection not found: ${collection}`);
  }
  if (!hasRight(state, user.id, collection, "vector", "edit")) throw new HttpError(403, `Only users who can edit the collection can add files: ${collection}`);
  const files = form.files.filter((f) => f.field === "files");
  if (!files.length) throw new HttpError(400, "Missing field: files");

  const stored = files.map((file) => {
    const segments = safeSegments(file.filename);
    const name = segments.pop() ?? "file";
    const id = newId();
    const absolutePath = entryPath(collection, [...segments, name]);
    deps.blobs.put(`files${absolutePath}`, { bytes: file.bytes, contentType: file.mimeType });
    addFolders(state.entries, collection, segments);
    const entry: FolderEntry = {
      id, vectorId: collection, name, absolutePath, sizeMB: +(file.bytes.length / 1048576).toFixed(4), isDir: false, fileCount: 0,
      status: "pending", colpaliStatus: "pending", graphragStatus: "none", colpaliProgress: 0, graphragProgress: 0,
      parentSegments: segments, images: [], ...(form.fields.file_id ? { client_id: form.fields.file_id } : {}),
    };
    state.entries = state.entries.filter((e) => e.absolutePath !== absolutePath).concat(entry);
    const task = newFileTask(entry, form.fields.file_id ?? id, form.fields.client_id);
    deps.pipeline.add(fileJob(deps, task));
    return { id, name, size: file.bytes.length, path: absolutePath, task_id: task.taskId };
  });
  deps.store.changed();
  sendJson(res, 200, { success: true, collection, is_chat_upload: form.fields.is_chat_upload === "true", files: stored });
}

function addFolders(entries: FolderEntry[], collection: string, segments: string[]): void {
  segments.forEach((name, depth) => {
    const parent = segments.slice(0, depth);
    const absolutePath = entryPath(collection, [...parent, name]);
    const folder = entries.find((e) => e.absolutePath === absolutePath);
    if (folder) { folder.fileCount += depth === segments.length - 1 ? 1 : 0; return; }
    entries.push({
      id: newId(), vectorId: collection, name, absolutePath, sizeMB: 0, isDir: true, fileCount: depth === segments.length - 1 ? 1 : 0,
      status: "completed", colpaliStatus: "none", graphragStatus: "none", colpaliProgress: 0, graphragProgress: 0, parentSegments: parent, images: [],
    });
  });
}

/** POST "/api/files/upload": one chat file, answered with its address. */
export async function chatFileUpload(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  await requireUser(req, deps);
  const form = await readMultipart(req, deps.control.uploadLimitBytes);
  const file = form.files.find((f) => f.field === "file");
  if (!file) return sendJson(res, 400, { error: "Missing field: file" });
  const name = safeSegments(file.filename).pop() ?? "file";
  const key = `files/uploads/${newId()}/${name}`;
  deps.blobs.put(key, { bytes: file.bytes, contentType: file.mimeType });
  sendJson(res, 200, { url: signedReadPath(deps, key), name, type: file.mimeType });
}

/** PUT to a signed storage address from `storage.generateV4UploadSignedUrl`. */
export async function signedPut(req: IncomingMessage, res: ServerResponse, url: URL, deps: Deps): Promise<void> {
  const key = decodeURI(url.pathname.slice("/storage/".length));
  const expires = Number(url.searchParams.get("expires"));
  const given = Buffer.from(url.searchParams.get("sig") ?? "", "hex");
  const expected = Buffer.from(storageSignature(deps.options.jwtSecret, key, expires), "hex");
  if (given.length !== expected.length || !timingSafeEqual(given, expected)) return sendText(res, 403, "SignatureDoesNotMatch");
  if (!(expires > Date.now())) return sendText(res, 403, "Request has expired");
  const contentType = req.headers["content-type"] ?? "";
  if (contentType !== url.searchParams.get("type")) return sendText(res, 403, "Content-Type does not match the signed type");
  const bytes = await readBody(req, deps.control.uploadLimitBytes);
  deps.blobs.put(key, { bytes, contentType });
  res.writeHead(200).end();
}

/**
 * GET "/files…" and "/storage/…": stored bytes. Storage answers only a signed address or a caller
 * with access. File addresses are opened by the user's own web browser ("Open file", citations),
 * which carries no sign-in token: on the appliance's network they are readable as they are.
 */
export async function serveBlob(req: IncomingMessage, res: ServerResponse, url: URL, deps: Deps): Promise<void> {
  const path = url.pathname;
  const inStorage = path.startsWith("/storage/");
  const key = decodeURI(inStorage ? path.slice("/storage/".length) : path.slice(1));
  if (inStorage) await requireReadAccess(req, url, key, deps);
  const seeded = deps.store.state.entries.find((e) => !e.isDir && `files${e.absolutePath}` === key);
  const blob = deps.blobs.get(key) ?? (seeded && { bytes: Buffer.from(`Demo file ${seeded.name}\n`), contentType: "text/plain; charset=utf-8" });
  if (!blob) return sendText(res, 404, "File not found");
  res.writeHead(200, { "Content-Type": blob.contentType || "application/octet-stream", "Content-Length": blob.bytes.length }).end(blob.bytes);
}
