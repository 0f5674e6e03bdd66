// Requests to the account service's session endpoints ("/api/auth/..."): they carry the account
// service's bearer token, when one is kept, and its cookies; a new bearer token announced in
// "set-auth-token" replaces the kept one.
import { readText, writeText } from "../storage/localStore";

export const bearerTokenKey = "bearer_token";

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
  return response;
}
