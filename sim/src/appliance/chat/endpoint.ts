import type { IncomingMessage, ServerResponse } from "node:http";
import { pipeDataStreamToResponse } from "ai";
import type { FrameLine } from "./answer.ts";
import { z } from "zod";
import { requireUser } from "../../auth/identity.ts";
import type { Deps } from "../../deps.ts";
import { HttpError, readJson, sendText, sleep, validate } from "../../http.ts";
import { newId } from "../../ids.ts";
import { createChat } from "../../procedures/chat.ts";
import type { StoredMessage, User } from "../../state/types.ts";
import { artifactJob } from "../jobs.ts";
import type { Answer } from "./answer.ts";
import { answerFor, type ToolSwitch } from "./scripts.ts";

const message = z.object({
  id: z.string().min(1),
  role: z.enum(["user", "assistant", "system"]),
  content: z.string(),
  createdAt: z.string().datetime({ offset: true }).optional(),
  parts: z.array(z.object({ type: z.string() }).passthrough()).optional(),
  experimental_attachments: z.array(z.object({ name: z.string().optional(), contentType: z.string().optional(), url: z.string() })).optional(),
}).passthrough();

const body = z.strictObject({
  id: z.string().min(1),
  messages: z.array(message).min(1),
  user: z.string().optional(),
  boxAddress: z.string(),
  enabledTools: z.strictObject({
    web: z.boolean(), reasoning: z.boolean(), weather: z.boolean(), calcolo: z.boolean(), fetch: z.boolean(), plugins: z.boolean(), artifact: z.boolean(),
  }),
  vector: z.array(z.string()),
  chatVectors: z.array(z.string()),
});

type ChatBody = z.infer<typeof body>;

/** POST "/api/ai/chat": one turn, answered as a data stream chosen by the user's text. */
export async function chatEndpoint(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  const user = await requireUser(req, deps);
  if (!String(req.headers["content-type"] ?? "").includes("application/json")) {
    return sendText(res, 415, "Content-Type must be application/json");
  }
  const turn = validate(body, await readJson(req), "chat request");
  const last = turn.messages.at(-1);
  if (last?.role !== "user") throw new HttpError(400, "Invalid chat request: the last message must be the user's");
  const chat = deps.store.state.chats.find((c) => c.id === turn.id);
  if (chat && chat.userId !== user.id) return sendText(res, 403, "This chat belongs to another user");

  const answer = answerFor({
    text: last.content,
    chatId: turn.id,
    vector: turn.vector,
    startArtifact: (title) => startArtifact(deps, user, turn.id, title),
  }, turn.enabledTools as Record<ToolSwitch, boolean>);

  const outcome = await stream(res, answer, deps);
  if (outcome !== "broken") remember(deps, user, turn, last as unknown as StoredMessage, outcome === "sent" ? answer : null);
}

/** Writes the answer's beats: "sent" in full, "stopped" by the client, or "broken" on purpose. */
function stream(res: ServerResponse, answer: Answer, deps: Deps): Promise<"sent" | "stopped" | "broken"> {
  const forced = deps.control.streamBreak;
  let sent = 0;
  const write = res.write.bind(res) as (chunk: unknown) => boolean;
  res.write = ((chunk: unknown) => {
    sent++;
    return write(chunk);
  }) as typeof res.write;
  return new Promise((resolve) => {
    pipeDataStreamToResponse(res, {
      execute: async (writer) => {
        let frames = 0;
        for (const beat of answer.beats) {
          if (res.destroyed) return resolve("stopped");
          if (beat.kind === "pause") { await sleep(beat.ms); continue; }
          if (beat.kind === "drop" || (forced === "drop" && frames === 2)) {
            await sleep(deps.control.frameDelayMs);
            // The cut comes after the text it cuts, however slowly the stream is pumped out.
            while (!res.destroyed && (sent < frames || res.writableLength > 0)) await sleep(5);
            res.destroy();
            return resolve("broken");
          }
          if (forced === "malformed" && frames === 2) writer.write("x:not a frame\n" as FrameLine);
          if (forced === "error" && frames === 2) { writer.write("3:\"Simulated stream failure\"\n"); break; }
          writer.write(beat.kind === "raw" ? (beat.line as FrameLine) : beat.line);
          frames++;
          if (deps.control.frameDelayMs > 0) await sleep(deps.control.frameDelayMs);
        }
        resolve(forced === "none" ? "sent" : "broken");
      },
    });
  });
}

/**
 * The chat record appears with its first turn; the turn's messages are stored for
 * `chat.getMessage` (only the user's when the client stopped the answer).
 */
function remember(deps: Deps, user: User, turn: ChatBody, last: StoredMessage, answer: Answer | null): void {
  const state = deps.store.state;
  const chat = state.chats.find((c) => c.id === turn.id) ?? createChat(state, user, turn.id, String(last.content).slice(0, 40) || "Nuova chat");
  chat.updatedAt = new Date();
  const history = state.messages[turn.id] ?? [];
  const userMessage = { ...last, createdAt: last.createdAt ? new Date(last.createdAt) : new Date() } as StoredMessage;
  state.messages[turn.id] = [...history.filter((m) => m.id !== userMessage.id), userMessage, ...(answer ? [answer.stored()] : [])];
  deps.store.changed();
}

function startArtifact(deps: Deps, user: User, chatId: string, title: string) {
  const ids = { taskId: `artifact-${newId()}`, invocationId: newId(), clientId: `client-${newId()}` };
  const artifact = {
    chatId, ...ids, editorId: null, lastToolCall: null, isCompleted: false, currentSection: "", completedSections: [], status: "processing", viewed: false,
  };
  deps.store.state.artifacts.push(artifact);
  deps.pipeline.add(artifactJob(deps, user, artifact, title));
  return ids;
}
