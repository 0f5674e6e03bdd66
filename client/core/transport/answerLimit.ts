// How long a request may wait for its answer to start. A request whose response headers have not
// arrived in time is aborted and fails with `noAnswerMessage`, so a silent appliance never holds a
// control busy until the system drops the connection. Once the headers are there the limit is off:
// a streamed body (a chat answer, a generation) may go on for as long as it keeps coming.
import { noAnswerMessage, ProcedureError } from "./errors";

/** Time allowed for the answer to start once the request body has been sent. */
export const answerLimitMs = 60_000;

/**
 * The slowest rate at which a request body is assumed to travel, in bytes per second. fetch does not
 * tell when the body has been sent, so a request with a body gets the time to send it at this rate
 * on top of `answerLimitMs`: a large upload over a slow link is not mistaken for a silent server,
 * and a small one is still given up after about a minute.
 */
export const slowestUploadRate = 64 * 1024;

/** The failure of a request whose answer did not start in time. */
export class NoAnswerError extends Error {
  constructor() {
    super(noAnswerMessage);
    this.name = "NoAnswerError";
  }
}

/** Whether a procedure call failed because its answer did not start in time. */
export function gaveUpWaiting(error: unknown): boolean {
  return error instanceof ProcedureError && error.cause instanceof NoAnswerError;
}

/** Bytes a request body will send; 0 when it cannot be told (a stream). */
export function bodySize(body: BodyInit | null | undefined): number {
  if (body === null || body === undefined) return 0;
  if (typeof body === "string") return new Blob([body]).size;
  if (body instanceof Blob) return body.size;
  if (body instanceof ArrayBuffer || ArrayBuffer.isView(body)) return body.byteLength;
  if (body instanceof URLSearchParams) return new Blob([body.toString()]).size;
  if (body instanceof FormData) {
    let size = 0;
    for (const [name, value] of body) size += new Blob([name]).size + (typeof value === "string" ? new Blob([value]).size : value.size);
    return size;
  }
  return 0;
}

/** The limit of a request with this body: `answerLimitMs` plus the time to send the body at `slowestUploadRate`. */
export function answerLimitOf(body: BodyInit | null | undefined): number {
  return answerLimitMs + Math.ceil((bodySize(body) / slowestUploadRate) * 1000);
}

/**
 * `fetch` that fails with `NoAnswerError` when the response headers have not arrived within
 * `limitMs` (by default `answerLimitOf` the body). The caller's own signal still cancels, and a
 * cancel is reported as such, never as a missing answer. The limit is a timer cleared once the
 * headers arrive (AbortSignal.timeout cannot be stopped, and would cut a running stream short),
 * joined to the caller's signal with AbortSignal.any.
 */
export async function fetchWithAnswerLimit(
  fetchImpl: typeof fetch,
  url: string,
  init: RequestInit,
  limitMs: number = answerLimitOf(init.body),
): Promise<Response> {
  const limit = new AbortController();
  const timer = setTimeout(() => limit.abort(new NoAnswerError()), limitMs);
  const signal = init.signal ? AbortSignal.any([init.signal, limit.signal]) : limit.signal;
  try {
    return await fetchImpl(url, { ...init, signal });
  } catch (error) {
    if (limit.signal.aborted && !init.signal?.aborted) throw new NoAnswerError();
    throw error;
  } finally {
    clearTimeout(timer);
  }
}
