/** What screens receive when a procedure call fails. */
export class ProcedureError extends Error {
  /** The server's error object (`message`, numeric `code`, `data`); absent when the server was never reached. */
  readonly shape?: Record<string, unknown>;
  /** The server's error data; `data.code` holds the error name such as "INTERNAL_SERVER_ERROR". */
  readonly data?: Record<string, unknown>;
  /** HTTP status of the answer that carried the failure. */
  readonly status?: number;

  constructor(
    message: string,
    details: { shape?: Record<string, unknown>; data?: Record<string, unknown>; status?: number; cause?: unknown } = {},
  ) {
    super(message, details.cause === undefined ? undefined : { cause: details.cause });
    this.name = "ProcedureError";
    this.shape = details.shape;
    this.data = details.data;
    this.status = details.status;
  }
}

/** The HTTP status behind a failure: the server's own record first, then the answer's status. */
export function httpStatusOf(error: unknown): number | undefined {
  if (!(error instanceof ProcedureError)) return undefined;
  const fromData = error.data?.httpStatus;
  return typeof fromData === "number" ? fromData : error.status;
}

/** Shown when a call got no answer at all: the browser's own text ("Failed to fetch", "Load failed") says nothing to a user. */
export const noAnswerMessage = "Nessuna risposta dal server: controlla la connessione e riprova";

/** The message of a call that failed before any answer: a network failure reads as `noAnswerMessage`. */
export function unreachedMessage(cause: unknown): string {
  if (cause instanceof TypeError) return noAnswerMessage;
  return cause instanceof Error ? cause.message : String(cause);
}

/** A call that got no answer (the connection failed or broke): the server may or may not have carried it out. */
export function isUnanswered(error: unknown): boolean {
  return error instanceof ProcedureError && error.status === undefined && error.cause !== undefined;
}
