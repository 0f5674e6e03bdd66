import { SignJWT, jwtVerify, errors } from "jose";
import { randomToken } from "../ids.ts";

export type TokenCheck = { ok: true; userId: string } | { ok: false; error: string };

/** Sign-in tokens (HS256 JWTs), account-service sessions and one-time tokens. */
export class Tokens {
  private readonly key: Uint8Array;
  private readonly sessions = new Map<string, { userId: string; expiresAt: Date; createdAt: Date }>();
  private readonly oneTime = new Map<string, { userId: string; expiresAt: number }>();

  constructor(secret: string) {
    this.key = new TextEncoder().encode(secret);
  }

  /** A sign-in token for the user; `expiresIn` in seconds (negative gives an already expired token). */
  async mint(user: { id: string; email: string; name: string }, expiresIn = 30 * 24 * 3600): Promise<string> {
    const now = Math.floor(Date.now() / 1000);
    return new SignJWT({ email: user.email, name: user.name })
      .setProtectedHeader({ alg: "HS256", typ: "JWT" })
      .setSubject(user.id)
      .setIssuedAt(now)
      .setExpirationTime(now + expiresIn)
      .sign(this.key);
  }

  async verify(token: string): Promise<TokenCheck> {
    try {
      const { payload } = await jwtVerify(token, this.key, { algorithms: ["HS256"] });
      if (typeof payload.sub !== "string") return { ok: false, error: "Invalid token: no subject" };
      return { ok: true, userId: payload.sub };
    } catch (error) {
      if (error instanceof errors.JWTExpired) return { ok: false, error: "Token expired" };
      return { ok: false, error: "Invalid token" };
    }
  }

  openSession(userId: string): string {
    const token = randomToken();
    this.sessions.set(token, { userId, createdAt: new Date(), expiresAt: new Date(Date.now() + 7 * 24 * 3600 * 1000) });
    return token;
  }

  session(token: string | undefined) {
    if (!token) return undefined;
    const found = this.sessions.get(token);
    if (found && found.expiresAt.getTime() < Date.now()) {
      this.sessions.delete(token);
      return undefined;
    }
    return found ? { token, ...found } : undefined;
  }

  closeSession(token: string): void {
    this.sessions.delete(token);
  }

  /** A single-use token valid for 3 minutes, as handed out by "/one-time-token/generate". */
  issueOneTime(userId: string): string {
    const token = randomToken();
    this.oneTime.set(token, { userId, expiresAt: Date.now() + 3 * 60 * 1000 });
    return token;
  }

  redeemOneTime(token: string): string | undefined {
    const found = this.oneTime.get(token);
    this.oneTime.delete(token);
    return found && found.expiresAt >= Date.now() ? found.userId : undefined;
  }
}
