import type { IncomingMessage } from "node:http";
import busboy from "busboy";
import { HttpError } from "../http.ts";

export interface UploadedFile {
  field: string;
  filename: string;
  mimeType: string;
  bytes: Buffer;
}

export interface Multipart {
  fields: Record<string, string>;
  files: UploadedFile[];
}

/** Reads a whole multipart form; a file over `limit` bytes fails with 413, a non-multipart body with 400. */
export function readMultipart(req: IncomingMessage, limit: number): Promise<Multipart> {
  if (!String(req.headers["content-type"] ?? "").startsWith("multipart/form-data")) {
    return Promise.reject(new HttpError(400, "Expected a multipart/form-data body"));
  }
  return new Promise((resolve, reject) => {
    const form: Multipart = { fields: {}, files: [] };
    let failed = false;
    const fail = (error: Error) => {
      if (failed) return;
      failed = true;
      req.unpipe();
      req.resume();
      reject(error);
    };
    let parser: busboy.Busboy;
    try {
      parser = busboy({ headers: req.headers, limits: { fileSize: limit, files: 100, fields: 50 }, defParamCharset: "utf8", preservePath: true });
    } catch (error) {
      return reject(new HttpError(400, `Malformed multipart body: ${(error as Error).message}`));
    }
    parser.on("field", (name, value: string) => { form.fields[name] = value; });
    parser.on("file", (field, stream, info) => {
      const chunks: Buffer[] = [];
      stream.on("data", (chunk: Buffer) => chunks.push(chunk));
      stream.on("limit", () => fail(new HttpError(413, `File too large: ${info.filename} is over ${limit} bytes`)));
      stream.on("close", () => form.files.push({ field, filename: info.filename ?? "file", mimeType: info.mimeType, bytes: Buffer.concat(chunks) }));
    });
    parser.on("error", (error: Error) => fail(new HttpError(400, `Malformed multipart body: ${error.message}`)));
    parser.on("close", () => { if (!failed) resolve(form); });
    req.pipe(parser);
  });
}
