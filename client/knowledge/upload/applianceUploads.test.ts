// @vitest-environment node
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { uploadChatDocument, uploadFile, uploadToKnowledgeBase } from "./applianceUploads";
import type { AuthenticatedRequest, AuthenticatedRequestOptions, UploadOutcome, UploadTarget } from "./uploadOutcome";
import { json, parseForm, startTestServer, text, type TestServer } from "./testServer";

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.received.length = 0;
  calls.length = 0;
});

/** Stands in for the app's authenticated request: adds the token header, honours the signal and time limit. */
const calls: AuthenticatedRequestOptions[] = [];
const request: AuthenticatedRequest = (url, options = {}) => {
  calls.push(options);
  const limit = AbortSignal.timeout(options.timeout ?? 1_200_000);
  return fetch(url, {
    method: options.method,
    body: options.body,
    signal: options.signal ? AbortSignal.any([options.signal, limit]) : limit,
    headers: options.jwtToken ? { "jwt-token": options.jwtToken } : {},
  });
};

function target(extra: Partial<UploadTarget> = {}): UploadTarget {
  return { baseUrl: server.url, jwtToken: "tok", ...extra };
}

const pdf = () => new File(["%PDF-1.7 bytes"], "report.pdf", { type: "application/pdf" });

function inFolder(file: File, relativePath: string): File {
  Object.defineProperty(file, "webkitRelativePath", { value: relativePath });
  return file;
}

type Upload = (send: AuthenticatedRequest, t: UploadTarget) => Promise<UploadOutcome<unknown>>;
/** name, path, text of a failure without its own text, call */
const uploads: [string, string, string, Upload][] = [
  [
    "knowledge base",
    "/api/upload",
    "Upload failed",
    (send, t) => uploadToKnowledgeBase(send, { ...t, collectionId: "col", fileId: "f1", file: pdf() }),
  ],
  [
    "chat document",
    "/api/upload",
    "Failed to upload to vector database",
    (send, t) => uploadChatDocument(send, { ...t, collectionId: "tmp", clientId: "c1", file: pdf() }),
  ],
  ["plain file", "/api/files/upload", "Failed to upload file", (send, t) => uploadFile(send, { ...t, file: pdf() })],
];

describe("knowledge-base upload", () => {
  it.each([
    ["its folder path when picked with a folder", inFolder(pdf(), "reports/2024/report.pdf"), undefined, "reports/2024/report.pdf"],
    ["the folder path it was dropped with", pdf(), "dropped/è/report.pdf", "dropped/è/report.pdf"],
    ["its name otherwise", pdf(), undefined, "report.pdf"],
  ])("sends the file under %s", async (_case, file, relativePath, fileName) => {
    server.reply("/api/upload", json(200, { ok: true }));
    const outcome = await uploadToKnowledgeBase(request, { ...target({ timeout: 5000 }), collectionId: "col-7", fileId: "item-3", file, relativePath });

    expect(outcome).toEqual({ status: "uploaded", value: { ok: true } });
    const [received] = server.received;
    expect(received).toMatchObject({ method: "POST", headers: { "jwt-token": "tok" } });
    const form = await parseForm(received);
    expect(form.get("collection")).toBe("col-7");
    expect(form.get("file_id")).toBe("item-3");
    const sent = form.get("files") as File;
    expect(sent.name).toBe(fileName);
    expect(await sent.text()).toBe("%PDF-1.7 bytes");
    expect(calls[0]).toMatchObject({ jwtToken: "tok", timeout: 5000 });
  });

  it("reports a refused upload with status and body", async () => {
    server.reply("/api/upload", text(507, "disk full", "Insufficient Storage"));
    const outcome = await uploadToKnowledgeBase(request, { ...target(), collectionId: "c", fileId: "f", file: pdf() });
    expect(outcome).toEqual({ status: "failed", error: "Upload failed: 507 Insufficient Storage - disk full" });
  });
});

describe("chat document upload", () => {
  it("sends the chat form and accepts any 2xx", async () => {
    server.reply("/api/upload", text(202, "not json"));
    const outcome = await uploadChatDocument(request, { ...target(), collectionId: "tmp-1", clientId: "att-9", file: pdf() });

    expect(outcome).toEqual({ status: "uploaded", value: undefined });
    const form = await parseForm(server.received[0]);
    expect([...form.keys()]).toEqual(["collection", "files", "client_id", "is_chat_upload"]);
    expect(form.get("collection")).toBe("tmp-1");
    expect((form.get("files") as File).name).toBe("report.pdf");
    expect(form.get("client_id")).toBe("att-9");
    expect(form.get("is_chat_upload")).toBe("true");
  });

  it("fails any other answer with the fixed text", async () => {
    server.reply("/api/upload", json(500, { error: "boom" }));
    const outcome = await uploadChatDocument(request, { ...target(), collectionId: "t", clientId: "c", file: pdf() });
    expect(outcome).toEqual({ status: "failed", error: "Failed to upload to vector database" });
  });
});

describe("plain file upload", () => {
  it("sends the file as the only field and answers where it is stored", async () => {
    server.reply("/api/files/upload", json(200, { url: "/files/report.pdf", name: "report.pdf", type: "application/pdf", extra: 1 }));
    const outcome = await uploadFile(request, { ...target(), file: pdf() });

    expect(outcome).toEqual({ status: "uploaded", value: { url: "/files/report.pdf", name: "report.pdf", type: "application/pdf" } });
    const form = await parseForm(server.received[0]);
    expect([...form.keys()]).toEqual(["file"]);
    expect((form.get("file") as File).name).toBe("report.pdf");
  });

  it.each([
    ["2xx without type", json(200, { url: "/f", name: "n" }), "Upload succeeded but received incomplete data"],
    ["2xx with an empty url", json(201, { url: "", name: "n", type: "t" }), "Upload succeeded but received incomplete data"],
    ["2xx that is not JSON", text(200, "<html>"), "Upload succeeded but received incomplete data"],
    ["an error JSON", json(413, { error: "File too large" }), "File too large"],
    ["an error JSON without error", json(400, { detail: "x" }), "Upload failed"],
    ["an error that is not JSON", text(502, "<html>", "Bad Gateway"), "Upload failed: Bad Gateway"],
    ["an error that is not JSON, without status text", text(500, "oops", ""), "Upload failed: Server error"],
  ])("fails %s", async (_case, answer, error) => {
    server.reply("/api/files/upload", answer);
    expect(await uploadFile(request, { ...target(), file: pdf() })).toEqual({ status: "failed", error });
  });
});

describe("failures common to the multipart uploads", () => {
  it.each(uploads)("%s: cancelling while the server works reports cancelled", async (_name, path, _fallback, upload) => {
    server.reply(path, () => undefined);
    const controller = new AbortController();
    const pending = upload(request, target({ signal: controller.signal }));
    await expect.poll(() => server.received.length).toBe(1);
    controller.abort();
    expect(await pending).toEqual({ status: "cancelled" });
  });

  it.each(uploads)("%s: running out of time is a failure, not a cancellation", async (_name, path, _fallback, upload) => {
    server.reply(path, () => undefined);
    const outcome = await upload(request, target({ signal: new AbortController().signal, timeout: 50 }));
    expect(outcome).toEqual({ status: "failed", error: "The operation was aborted due to timeout" });
  });

  it.each(uploads)("%s: an upload cancelled beforehand is not sent", async (_name, _path, _fallback, upload) => {
    const controller = new AbortController();
    controller.abort();
    expect(await upload(request, target({ signal: controller.signal }))).toEqual({ status: "cancelled" });
    expect(calls).toHaveLength(0);
  });

  it.each(uploads)("%s: an unreachable appliance fails with the error's text", async (_name, _path, _fallback, upload) => {
    const outcome = await upload(request, { baseUrl: "http://127.0.0.1:1", jwtToken: "tok" });
    expect(outcome).toEqual({ status: "failed", error: "fetch failed" });
  });

  it.each(uploads)("%s: an exception without text fails with the call's own text", async (_name, _path, fallback, upload) => {
    const broken: AuthenticatedRequest = () => Promise.reject(new Error(""));
    expect(await upload(broken, target())).toEqual({ status: "failed", error: fallback });
  });
});
