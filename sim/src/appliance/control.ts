import type { IncomingMessage, ServerResponse } from "node:http";
import type { Server } from "socket.io";
import { z } from "zod";
import type { Deps } from "../deps.ts";
import { HttpError, readJson, sendJson, validate } from "../http.ts";
import { newId } from "../ids.ts";
import { createChat } from "../procedures/chat.ts";
import { catalogue } from "../procedures/catalogue.ts";

const failure = z.object({ code: z.string().optional(), status: z.number().int().min(400).max(599).optional(), message: z.string().optional() });

const fault = z.object({
  mode: z.enum(["error", "drop", "lost", "hang"]),
  count: z.number().int().positive().optional(),
  code: z.string().optional(),
  status: z.number().int().min(400).max(599).optional(),
  message: z.string().optional(),
});

const config = z.object({
  faults: z.record(fault.nullable()).optional(),
  latencyMs: z.number().int().min(0).optional(),
  fail: z.record(failure.nullable()).optional(),
  delay: z.record(z.number().int().min(0).nullable()).optional(),
  refuseSockets: z.boolean().optional(),
  services: z.record(z.string().nullable()).optional(),
  healthDelayMs: z.number().int().min(0).optional(),
  healthStatus: z.number().int().min(200).max(599).optional(),
  streamBreak: z.enum(["none", "drop", "malformed", "error"]).optional(),
  frameDelayMs: z.number().int().min(0).optional(),
  uploadLimitBytes: z.number().int().positive().optional(),
  pipeline: z.object({ stepMs: z.number().int().positive().optional(), manual: z.boolean().optional() }).optional(),
});

const token = z.object({ userId: z.string().optional(), email: z.string().optional(), expiresIn: z.number().int().optional() });

/** The test-only control endpoint under "/__sim/" on the appliance. */
export async function control(req: IncomingMessage, res: ServerResponse, url: URL, deps: Deps, io: Server, endpoints: string[]): Promise<boolean> {
  const route = `${req.method} ${url.pathname.slice("/__sim".length)}`;
  const { control: c, pipeline, log, store } = deps;
  switch (route) {
    case "GET /config":
      sendJson(res, 200, { ...c.snapshot(), pipeline: pipeline.clock() });
      return true;
    case "POST /config": {
      const body = validate(config, await readJson(req), "control settings");
      if (body.latencyMs !== undefined) c.latencyMs = body.latencyMs;
      for (const [name, how] of Object.entries(body.fail ?? {})) {
        if (how) c.fail(name, how);
        else c.failures.delete(name);
      }
      for (const [name, how] of Object.entries(body.faults ?? {})) {
        if (how) c.faults.arm(name, how);
        else c.faults.disarm(name);
      }
      for (const [name, ms] of Object.entries(body.delay ?? {})) {
        if (ms) c.delays.set(name, ms);
        else c.delays.delete(name);
      }
      if (body.refuseSockets !== undefined) c.refuseSockets = body.refuseSockets;
      for (const [name, status] of Object.entries(body.services ?? {})) {
        if (status === null) delete c.services[name];
        else c.services[name] = status;
      }
      if (body.healthDelayMs !== undefined) c.healthDelayMs = body.healthDelayMs;
      if (body.healthStatus !== undefined) c.healthStatus = body.healthStatus;
      if (body.streamBreak !== undefined) c.streamBreak = body.streamBreak;
      if (body.frameDelayMs !== undefined) c.frameDelayMs = body.frameDelayMs;
      if (body.uploadLimitBytes !== undefined) c.uploadLimitBytes = body.uploadLimitBytes;
      if (body.pipeline) pipeline.setClock(body.pipeline);
      sendJson(res, 200, { ...c.snapshot(), pipeline: pipeline.clock() });
      return true;
    }
    case "POST /faults/release":
      sendJson(res, 200, { released: c.faults.release() });
      return true;
    case "GET /procedures":
      sendJson(res, 200, { procedures: catalogue(), endpoints });
      return true;
    case "POST /reset":
      store.reset();
      log.clear();
      c.faults.clear();
      sendJson(res, 200, { ok: true });
      return true;
    case "GET /log":
      sendJson(res, 200, log.since(Number(url.searchParams.get("since") ?? 0)));
      return true;
    case "DELETE /log":
      log.clear();
      sendJson(res, 200, { ok: true });
      return true;
    case "POST /pipeline/step": {
      const { count } = validate(z.object({ count: z.number().int().positive().max(1000).optional() }), await readJson(req), "step");
      pipeline.step(count ?? 1);
      sendJson(res, 200, pipeline.clock());
      return true;
    }
    case "POST /sockets/drop":
      io.disconnectSockets(true);
      sendJson(res, 200, { ok: true });
      return true;
    case "POST /emit": {
      const body = validate(z.object({ event: z.string().min(1), payload: z.unknown() }), await readJson(req), "event");
      io.emit(body.event, body.payload);
      sendJson(res, 200, { ok: true });
      return true;
    }
    case "POST /token": {
      const body = validate(token, await readJson(req), "token request");
      const users = store.state.users;
      const user = users.find((u) => u.id === body.userId || u.email === body.email) ?? (body.userId || body.email ? undefined : users[0]);
      if (!user) throw new HttpError(404, "No such user");
      sendJson(res, 200, { token: await deps.tokens.mint(user, body.expiresIn), user });
      return true;
    }
    case "POST /chats/long": {
      // A chat of the first user with many short messages, for tests of long conversations.
      const { messages } = validate(z.object({ messages: z.number().int().positive().max(20_000) }), await readJson(req), "long chat");
      const id = newId();
      const start = Date.now() - messages * 1000;
      createChat(store.state, store.state.users[0], id, `Chat di ${messages} messaggi`);
      store.state.messages[id] = Array.from({ length: messages }, (_, index) => {
        const role = index % 2 === 0 ? "user" : "assistant";
        const content = `${role === "user" ? "Domanda" : "Risposta"} numero ${index + 1}`;
        return { id: newId(), role, createdAt: new Date(start + index * 1000), content, parts: [{ type: "text", text: content }] };
      });
      store.changed();
      sendJson(res, 200, { id });
      return true;
    }
    default:
      return false;
  }
}
