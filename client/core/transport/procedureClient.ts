// Carries procedure calls to the two servers. Calls made in the same turn of the event loop are
// gathered per destination and kind and sent as one batch.
import { authenticatedFetch } from "./auth";
import { ProcedureError, unreachedMessage } from "./errors";
import { batchRequest, readBatchResponse, type CallOutcome, type Kind } from "./httpBatch";

export type Destination = "account" | "box";

/** Procedures whose path contains "auth" belong to the account service; all others to the appliance. */
export function destinationOf(path: string): Destination {
  return path.includes("auth") ? "account" : "box";
}

export type ProcedureClientOptions = {
  accountUrl: string;
  boxAddress: string;
  /** The sign-in token, or null to authenticate with a one-time token. */
  token: string | null;
  fetch?: typeof fetch;
};

export type CallOptions = {
  signal?: AbortSignal;
  /** Milliseconds to wait for the answer to start, for calls the appliance answers only after a long task. */
  answerLimitMs?: number;
};

export interface ProcedureClient {
  readonly boxAddress: string;
  readonly token: string | null;
  call(kind: Kind, path: string, input: unknown, options?: CallOptions): Promise<unknown>;
}

type PendingCall = {
  path: string;
  input: unknown;
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
  signal?: AbortSignal;
  answerLimitMs?: number;
  cancelled: boolean;
};

let sequence = 0;

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException("The call was cancelled", "AbortError");
}

export function createProcedureClient(options: ProcedureClientOptions): ProcedureClient {
  const collections = new Map<string, PendingCall[]>();

  function baseOf(destination: Destination): string {
    if (destination === "account") return options.accountUrl;
    if (!options.boxAddress) throw new ProcedureError("No box address is configured");
    return options.boxAddress;
  }

  function send(destination: Destination, kind: Kind, calls: PendingCall[]): void {
    const live = calls.filter((c) => !c.cancelled);
    if (live.length === 0) return;
    const controller = new AbortController();
    const settle = (call: PendingCall, outcome: CallOutcome) => {
      if (call.cancelled) return;
      call.cancelled = true;
      if (outcome.ok) call.resolve(outcome.value);
      else call.reject(outcome.error);
    };
    for (const call of live) {
      call.signal?.addEventListener("abort", () => {
        if (live.every((c) => c.cancelled)) controller.abort();
      });
    }
    (async () => {
      const { url, init } = batchRequest(baseOf(destination), kind, live);
      const limits = live.flatMap((call) => (call.answerLimitMs === undefined ? [] : [call.answerLimitMs]));
      const limitMs = limits.length > 0 ? Math.max(...limits) : undefined;
      const response = await authenticatedFetch(url, { ...init, signal: controller.signal }, { ...options, token: options.token }, limitMs);
      const outcomes = readBatchResponse(await response.text(), response.status, live.length);
      live.forEach((call, i) => settle(call, outcomes[i]));
    })().catch((cause: unknown) => {
      const error =
        cause instanceof ProcedureError ? cause : new ProcedureError(unreachedMessage(cause), { cause });
      for (const call of live) settle(call, { ok: false, error });
    });
  }

  function enqueue(kind: Kind, path: string, input: unknown, { signal, answerLimitMs }: CallOptions): Promise<unknown> {
    if (signal?.aborted) return Promise.reject(abortReason(signal));
    const destination = destinationOf(path);
    const key = `${destination} ${kind}`;
    return new Promise((resolve, reject) => {
      const call: PendingCall = { path, input, resolve, reject, signal, answerLimitMs, cancelled: false };
      signal?.addEventListener(
        "abort",
        () => {
          if (call.cancelled) return;
          call.cancelled = true;
          reject(abortReason(signal));
        },
        { once: true },
      );
      let collection = collections.get(key);
      if (!collection) {
        collection = [];
        collections.set(key, collection);
        setTimeout(() => {
          const calls = collections.get(key) ?? [];
          collections.delete(key);
          send(destination, kind, calls);
        }, 0);
      }
      collection.push(call);
    });
  }

  return {
    boxAddress: options.boxAddress,
    token: options.token,
    async call(kind, path, input, callOptions = {}) {
      const id = ++sequence;
      const started = performance.now();
      try {
        return await enqueue(kind, path, input, callOptions);
      } catch (error) {
        if (!callOptions.signal?.aborted) {
          console.error(`<< ${kind} #${id} ${path}`, {
            input,
            error,
            elapsedMs: Math.round(performance.now() - started),
          });
        }
        throw error;
      }
    },
  };
}
