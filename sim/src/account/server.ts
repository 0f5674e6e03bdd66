import type { IncomingMessage, ServerResponse } from "node:http";
import { nodeHTTPRequestHandler } from "@trpc/server/adapters/node-http";
import { identify, sessionCookie, sessionToken } from "../auth/identity.ts";
import type { Deps } from "../deps.ts";
import { HttpError, readBody, readJson, sendJson } from "../http.ts";
import { accountRouter } from "../procedures/authUser.ts";
import { createSimServer } from "../serve.ts";
import type { User } from "../state/types.ts";
import { signInPage } from "./signInPage.ts";

function bearerOf(req: IncomingMessage): string | undefined {
  const header = req.headers.authorization;
  return header?.startsWith("Bearer ") ? header.slice(7).trim() : undefined;
}

/** The hosted account service: sign-in page, token check, session endpoints and `auth.*` procedures. */
export function createAccountServer(deps: Deps) {
  const { tokens, store } = deps;
  const userById = (id: string) => store.state.users.find((u) => u.id === id);

  function startSession(res: ServerResponse, user: User): string {
    const token = tokens.openSession(user.id);
    res.setHeader("set-auth-token", token);
    res.setHeader("Set-Cookie", `${sessionCookie}=${token}; Path=/; HttpOnly; SameSite=Lax`);
    return token;
  }

  function currentSession(req: IncomingMessage) {
    const session = tokens.session(sessionToken(req));
    const user = session && userById(session.userId);
    return session && user ? { session, user } : undefined;
  }

  async function signInFromPage(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const form = new URLSearchParams((await readBody(req, 64 * 1024)).toString("utf8"));
    const user = userById(form.get("user") ?? "") ?? store.state.users[0];
    if (!user) throw new HttpError(404, "No demo user");
    startSession(res, user);
    const jwt = await tokens.mint(user);
    res.writeHead(302, { Location: `veltrium://auth?token=${encodeURIComponent(jwt)}` }).end();
  }

  async function checkJwt(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const token = bearerOf(req);
    if (!token) return sendJson(res, 401, { error: "Invalid token: missing bearer token" });
    const check = await tokens.verify(token);
    if (!check.ok) return sendJson(res, 401, { error: check.error });
    const user = userById(check.userId);
    if (!user) return sendJson(res, 401, { error: "Invalid token: unknown user" });
    sendJson(res, 200, { user, sub: user.id });
  }

  async function authEndpoint(req: IncomingMessage, res: ServerResponse, path: string): Promise<boolean> {
    if (req.method === "GET" && path === "/get-session") {
      const found = currentSession(req);
      if (!found) {
        sendJson(res, 200, null);
        return true;
      }
      res.setHeader("set-auth-token", found.session.token);
      const { session, user } = found;
      sendJson(res, 200, {
        session: { id: session.token.slice(0, 12), token: session.token, userId: user.id, expiresAt: session.expiresAt, createdAt: session.createdAt },
        user,
      });
      return true;
    }
    if (req.method === "POST" && path === "/sign-out") {
      const token = sessionToken(req);
      if (token) tokens.closeSession(token);
      res.setHeader("Set-Cookie", `${sessionCookie}=; Path=/; HttpOnly; Max-Age=0`);
      sendJson(res, 200, { success: true });
      return true;
    }
    if (req.method === "GET" && path === "/one-time-token/generate") {
      const found = currentSession(req);
      if (found) sendJson(res, 200, { token: tokens.issueOneTime(found.user.id) });
      else sendJson(res, 401, { code: "UNAUTHORIZED", message: "Unauthorized" });
      return true;
    }
    if (req.method === "POST" && path === "/sign-in/demo") {
      const body = (await readJson(req)) as { email?: unknown };
      const email = typeof body.email === "string" ? body.email : undefined;
      const user = email ? store.state.users.find((u) => u.email === email) : store.state.users[0];
      if (user) sendJson(res, 200, { token: startSession(res, user), user });
      else sendJson(res, 401, { code: "INVALID_EMAIL", message: "Unknown user" });
      return true;
    }
    return false;
  }

  return createSimServer("account", deps, async (req, res, url) => {
    const path = url.pathname;
    if (req.method === "GET" && path === "/") {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(signInPage(store.state.users));
      return true;
    }
    if (req.method === "POST" && path === "/sign-in/demo") {
      await signInFromPage(req, res);
      return true;
    }
    if (req.method === "GET" && path === "/api/jwt") {
      await checkJwt(req, res);
      return true;
    }
    if (path.startsWith("/api/auth/")) return authEndpoint(req, res, path.slice("/api/auth".length));
    if (path.startsWith("/api/trpc/")) {
      await nodeHTTPRequestHandler({
        req, res, router: accountRouter, path: path.slice("/api/trpc/".length),
        createContext: async () => {
          const who = await identify(req, tokens, true);
          return { deps, userId: who.userId, authError: who.error };
        },
      });
      return true;
    }
    return false;
  });
}
