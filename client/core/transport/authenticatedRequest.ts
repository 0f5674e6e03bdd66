// Plain HTTP requests (answer streams, uploads, AI endpoints) with the same authentication as
// procedure calls.
import { accountUrl } from "../config";
import { authenticatedFetch, authHeader } from "./auth";

export type AuthenticatedRequestOptions = RequestInit & {
  jwtToken?: string | null;
  /** Milliseconds before the request is abandoned; 20 minutes unless given. */
  timeout?: number;
};

export const defaultRequestTimeout = 1_200_000;

export async function authenticatedRequest(url: string, options: AuthenticatedRequestOptions = {}): Promise<Response> {
  const { jwtToken, timeout = defaultRequestTimeout, signal, ...init } = options;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new DOMException("The request timed out", "TimeoutError")), timeout);
  const onCancel = () => controller.abort(signal?.reason);
  if (signal?.aborted) onCancel();
  signal?.addEventListener("abort", onCancel);
  try {
    return await authenticatedFetch(url, { ...init, signal: controller.signal }, { token: jwtToken, accountUrl });
  } catch (error) {
    console.error("authenticatedRequest error:", (error as { message?: unknown } | null)?.message ?? error);
    throw error;
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener("abort", onCancel);
  }
}

/** The given request options with the authentication header merged into their headers. */
export async function createAuthenticatedSubmitOptions(token: string | null | undefined, options: RequestInit = {}): Promise<RequestInit> {
  try {
    const headers = new Headers(options.headers);
    for (const [name, value] of Object.entries(await authHeader(token, { accountUrl }))) headers.set(name, value);
    return { ...options, headers, credentials: "include" };
  } catch (error) {
    console.error("Failed to create authenticated submit options:", error);
    throw error;
  }
}
