// Deep links that reach the client, and which of them may sign the user in.
import type { ValidationResult } from "./tokenValidation";

/** Only this link carries a sign-in token; any other `veltrium://` link is ignored for sign-in. */
function isSignInLink(url: URL): boolean {
  return url.protocol === "veltrium:" && url.host === "auth" && (url.pathname === "" || url.pathname === "/");
}

/** The sign-in token carried by a `veltrium://auth` link, or null; logs what it found (never the token). */
export function tokenFromDeepLink(url: string): { parsed: boolean; token: string | null } {
  console.log("Processing deep link:");
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch (error) {
    // Only the message: some URL errors carry the text they were given, token and all.
    console.error("Error parsing deep link URL:", error instanceof Error ? error.message : "not a URL");
    return { parsed: false, token: null };
  }
  const token = isSignInLink(parsed) ? parsed.searchParams.get("token") : null;
  if (token) console.log("Token received from deep link");
  else console.warn("No token found in deep link URL");
  return { parsed: true, token };
}

/** A token from a link replaces the stored one only once the account service has accepted it for a user. */
export function acceptsLinkToken(result: ValidationResult): boolean {
  return result.kind === "payload" && result.payload.error === undefined && Boolean(result.payload.user);
}
