// HTTP framing of one batch of procedure calls and the reading of its answer.
import { decode, encode } from "./envelope";
import { ProcedureError } from "./errors";
import { isPlainObject } from "./envelopePaths";

export type Kind = "query" | "mutation";
export type BatchCall = { path: string; input: unknown };
export type CallOutcome = { ok: true; value: unknown } | { ok: false; error: ProcedureError };

export function batchRequest(base: string, kind: Kind, calls: readonly BatchCall[]): { url: string; init: RequestInit } {
  const inputs: Record<string, unknown> = {};
  calls.forEach((call, i) => (inputs[i] = encode(call.input)));
  const url = `${base}/api/trpc/${calls.map((c) => c.path).join(",")}?batch=1`;
  const headers = { "content-type": "application/json" };
  if (kind === "query") {
    return { url: `${url}&input=${encodeURIComponent(JSON.stringify(inputs))}`, init: { method: "GET", headers } };
  }
  return { url, init: { method: "POST", headers, body: JSON.stringify(inputs) } };
}

function transportError(message: string, status: number, cause?: unknown): ProcedureError {
  return new ProcedureError(message, { status, cause });
}

function readElement(element: unknown, status: number): CallOutcome {
  if (!isPlainObject(element)) return { ok: false, error: transportError("Invalid response from server: element is not an object", status) };
  try {
    if ("error" in element) {
      const shape = decode(element.error as { json: unknown });
      if (!isPlainObject(shape) || typeof shape.code !== "number" || typeof shape.message !== "string") {
        return { ok: false, error: transportError("Invalid response from server: malformed error", status) };
      }
      const data = isPlainObject(shape.data) ? shape.data : undefined;
      return { ok: false, error: new ProcedureError(shape.message, { shape, data, status }) };
    }
    if (isPlainObject(element.result) && "data" in element.result) {
      return { ok: true, value: decode(element.result.data as { json: unknown }) };
    }
  } catch (cause) {
    return { ok: false, error: transportError(`Invalid response from server: ${(cause as Error).message}`, status, cause) };
  }
  return { ok: false, error: transportError("Invalid response from server: neither a result nor an error", status) };
}

/** One outcome per call, in call order. A single value instead of an array answers every call. */
export function readBatchResponse(body: string, status: number, count: number): CallOutcome[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch (cause) {
    const error = transportError(`Invalid response from server: not JSON (HTTP ${status})`, status, cause);
    return Array.from({ length: count }, () => ({ ok: false, error }));
  }
  return Array.from({ length: count }, (_, i) => {
    if (!Array.isArray(parsed)) return readElement(parsed, status);
    if (i >= parsed.length) return { ok: false, error: transportError("Invalid response from server: no answer for this call", status) };
    return readElement(parsed[i], status);
  });
}
