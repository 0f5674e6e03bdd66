// The authentication header of every request to either server: the sign-in token when there is
// one, otherwise a one-time token from the account service.
import { accountFetch } from "../session/accountClient";
import { fetchWithAnswerLimit } from "./answerLimit";
import { reportApplianceAnswer } from "./applianceAnswers";
import { ProcedureError } from "./errors";

export type AuthOptions = { accountUrl: string; fetch?: typeof fetch };

export const authFailedMessage = "Authentication failed: Unable to generate token";

async function oneTimeToken(options: AuthOptions): Promise<string> {
  const response = await accountFetch(options.accountUrl, "/one-time-token/generate", { method: "GET" }, options.fetch);
  if (!response.ok) throw new Error(`one-time token request answered ${response.status}`);
  const data = (await response.json()) as { token?: unknown } | null;
  if (typeof data?.token !== "string" || data.token === "") throw new Error("one-time token missing from the answer");
  return data.token;
}

export async function authHeader(token: string | null | undefined, options: AuthOptions): Promise<Record<string, string>> {
  if (token) return { "jwt-token": token };
  try {
    return { Authorization: `Bearer ${await oneTimeToken(options)}` };
  } catch (cause) {
    console.error("Failed to generate one-time token:", cause);
    throw new ProcedureError(authFailedMessage, { cause });
  }
}

/**
 * `fetch` with the authentication header added and cookies sent; it fails with `NoAnswerError` when
 * the answer has not started within `limitMs` (by default the limit of its body).
 */
export async function authenticatedFetch(
  url: string,
  init: RequestInit,
  auth: AuthOptions & { token: string | null | undefined },
  limitMs?: number,
): Promise<Response> {
  const headers = new Headers(init.headers);
  for (const [name, value] of Object.entries(await authHeader(auth.token, auth))) headers.set(name, value);
  try {
    const response = await fetchWithAnswerLimit(auth.fetch ?? fetch, url, { ...init, headers, credentials: "include" }, limitMs);
    if (!url.startsWith(auth.accountUrl)) reportApplianceAnswer();
    return response;
  } catch (cause) {
    console.error("Authenticated fetch failed:", cause);
    throw cause;
  }
}
