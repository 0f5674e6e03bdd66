// Requests to the account service's session endpoints ("/api/auth/..."): they carry the account
// service's bearer token, when one is kept, and its cookies; a new bearer token announced in
// "set-auth-token" replaces the kept one. Calls that may change the account session tell the
// session holders, which fetch the session again.
import type { UserRecord } from "../transport/catalogue";
import { readText, writeText } from "../storage/localStore";

export const bearerTokenKey = "bearer_token";

export type AccountSession = { session?: unknown; user?: UserRecord | null; [member: string]: unknown };

const exactSessionPaths = new Set(["/sign-out", "/update-user", "/delete-user", "/verify-email"]);
const sessionPathPrefixes = ["/sign-in", "/sign-up", "/organization/set-active"];

/** Whether a successful call to this account-service path may have changed the session. */
export function changesSession(path: string): boolean {
  return exactSessionPaths.has(path) || sessionPathPrefixes.some((prefix) => path.startsWith(prefix));
}

const sessionListeners = new Set<() => void>();

/** Calls `listener` after every successful session-changing call; returns the unsubscribe function. */
export function onSessionChanged(listener: () => void): () => void {
  sessionListeners.add(listener);
  return () => void sessionListeners.delete(listener);
}

export async function accountFetch(
  accountUrl: string,
  path: string,
  init: RequestInit = {},
  fetchImpl: typeof fetch = fetch,
): Promise<Response> {
  const headers = new Headers(init.headers);
  const bearer = readText(bearerTokenKey);
  if (bearer) headers.set("Authorization", `Bearer ${bearer}`);
  const response = await fetchImpl(`${accountUrl}/api/auth${path}`, { ...init, headers, credentials: "include" });
  const announced = response.headers.get("set-auth-token");
  if (response.ok && announced) writeText(bearerTokenKey, announced);
  if (response.ok && changesSession(path)) for (const listener of [...sessionListeners]) listener();
  return response;
}

/** The account service's session record, or null when it has none. */
export async function fetchAccountSession(accountUrl: string, fetchImpl: typeof fetch = fetch): Promise<AccountSession | null> {
  const response = await accountFetch(accountUrl, "/get-session", { method: "GET" }, fetchImpl);
  if (!response.ok) throw new Error(`session request answered ${response.status}`);
  const body: unknown = await response.json();
  return body !== null && typeof body === "object" ? (body as AccountSession) : null;
}

export async function signOut(accountUrl: string, fetchImpl: typeof fetch = fetch): Promise<void> {
  const response = await accountFetch(accountUrl, "/sign-out", { method: "POST" }, fetchImpl);
  if (!response.ok) throw new Error(`sign-out answered ${response.status}`);
}
