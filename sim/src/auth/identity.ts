import type { IncomingMessage } from "node:http";
import type { Tokens } from "./tokens.ts";
import type { User } from "../state/types.ts";
import { HttpError } from "../http.ts";

export const sessionCookie = "veltrium.session_token";

/** The caller, or null with the reason. */
export interface Identity {
  userId: string | null;
  error: string;
}

function bearer(req: IncomingMessage): string | undefined {
  const header = req.headers.authorization;
  return header?.startsWith("Bearer ") ? header.slice(7).trim() : undefined;
}

export function cookieValue(req: IncomingMessage, name: string): string | undefined {
  for (const part of (req.headers.cookie ?? "").split(";")) {
    const [key, ...rest] = part.trim().split("=");
    if (key === name) return decodeURIComponent(rest.join("="));
  }
  return undefined;
}

/** The account-service session token: bearer header first, then the session cookie. */
export function sessionToken(req: IncomingMessage): string | undefined {
  return bearer(req) ?? cookieValue(req, sessionCookie);
}

/**
 * Who is calling: "jwt-token" carrying a sign-in token, or "Authorization: Bearer" carrying
 * a one-time token (or, on the account service, a session token).
 */
export async function identify(req: IncomingMessage, tokens: Tokens, acceptSession: boolean): Promise<Identity> {
  const jwt = req.headers["jwt-token"];
  if (typeof jwt === "string" && jwt) {
    const check = await tokens.verify(jwt);
    return check.ok ? { userId: check.userId, error: "" } : { userId: null, error: check.error };
  }
  const token = bearer(req);
  if (token) {
    const userId = tokens.redeemOneTime(token) ?? (acceptSession ? tokens.session(token)?.userId : undefined);
    return userId ? { userId, error: "" } : { userId: null, error: "Invalid token" };
  }
  if (acceptSession) {
    const session = tokens.session(cookieValue(req, sessionCookie));
    if (session) return { userId: session.userId, error: "" };
  }
  return { userId: null, error: "Missing authentication" };
}

/** The signed-in caller of an appliance endpoint, or a 401. */
export async function requireUser(req: IncomingMessage, deps: { tokens: Tokens; store: { state: { users: User[] } } }): Promise<User> {
  const who = await identify(req, deps.tokens, false);
  const user = who.userId ? deps.store.state.users.find((u) => u.id === who.userId) : undefined;
  if (!user) throw new HttpError(401, `Unauthorized: ${who.userId ? "unknown user" : who.error}`);
  return user;
}
