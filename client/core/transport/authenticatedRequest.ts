// Plain HTTP requests (answer streams, uploads, AI endpoints) with the same authentication as
// procedure calls.
import { accountUrl } from "../config";
import { authenticatedFetch, authHeader } from "./auth";

export type AuthenticatedRequestOptions = RequestInit & {
  jwtToken?: string | null;
  /** Milliseconds to wait for the answer to start; 60 s plus the body's sending time unless given. */
  timeout?: number;
};

export async function authenticatedRequest(url: string, options: AuthenticatedRequestOptions = {}): Promise<Response> {
  const { jwtToken, timeout, ...init } = options;
  try {
    return await authenticatedFetch(url, init, { token: jwtToken, accountUrl }, timeout);
  } catch (error) {
    console.error("authenticatedRequest error:", (error as { message?: unknown } | null)?.message ?? error);
    throw error;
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
