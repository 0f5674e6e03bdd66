// The account service's check of a sign-in token ("/api/jwt"). Logs what happened, never the token.
import type { UserRecord } from "../transport/catalogue";

export type ValidatedPayload = { user?: UserRecord | null; error?: unknown; [member: string]: unknown };

export type ValidationResult =
  | { kind: "skipped" }
  | { kind: "payload"; payload: ValidatedPayload; goHome: boolean }
  | { kind: "failed"; clearStored: boolean };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

async function requestPayload(accountUrl: string, token: string, fetchImpl: typeof fetch): Promise<ValidatedPayload> {
  const response = await fetchImpl(`${accountUrl}/api/jwt`, {
    method: "GET",
    headers: { "Content-Type": "application/json", authorization: `Bearer ${token}` },
  });
  const body: unknown = await response.json();
  const payload = body !== null && typeof body === "object" && !Array.isArray(body) ? (body as ValidatedPayload) : null;
  // A refused token ("Token expired", "Invalid token") fails with the service's reason.
  if (!response.ok) throw new Error(typeof payload?.error === "string" ? payload.error : `token check answered ${response.status}`);
  if (!payload) throw new Error("token check answer is not an object");
  return payload;
}

export async function validateToken(accountUrl: string, token: string | null, fetchImpl: typeof fetch = fetch): Promise<ValidationResult> {
  if (!token) {
    console.log("No token found, skipping validation");
    return { kind: "skipped" };
  }
  let payload: ValidatedPayload;
  try {
    payload = await requestPayload(accountUrl, token, fetchImpl);
  } catch (error) {
    const message = messageOf(error);
    console.error("Token validation failed:", message);
    console.error("Error validating token:", message);
    const clearStored = message.includes("expired") || message.includes("Invalid token");
    if (clearStored) console.log("Clearing invalid/expired token from storage");
    return { kind: "failed", clearStored };
  }
  if (payload.error !== undefined) console.error("Error in JWT payload:", payload.error);
  return { kind: "payload", payload, goHome: payload.error !== undefined };
}
