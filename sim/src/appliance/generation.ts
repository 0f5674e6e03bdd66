import type { IncomingMessage, ServerResponse } from "node:http";
import { z } from "zod";
import { requireUser } from "../auth/identity.ts";
import type { Deps } from "../deps.ts";
import { HttpError, readJson, sendJson, validate } from "../http.ts";
import { newId } from "../ids.ts";
import { generationJob } from "./jobs.ts";

/** POST "/pdf": takes a context file already uploaded to "pdfs/" into its collection. */
export async function takePdf(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  const user = await requireUser(req, deps);
  const input = validate(z.strictObject({ vectorId: z.string().min(1), fileId: z.string().min(1), name: z.string().min(1) }), await readJson(req), "file request");
  const key = `pdfs/${input.vectorId}-${input.fileId}-${input.name}`;
  if (!deps.blobs.get(key)) throw new HttpError(404, `No uploaded file at ${key}`);
  for (const invocation of deps.store.state.invocations.filter((i) => i.userId === user.id)) {
    for (const file of invocation.files.filter((f) => f.fileId === input.fileId)) file.file.status = "DONE";
  }
  deps.store.changed();
  sendJson(res, 200, { success: true, key });
}

/** POST "/api/ai/document-generation": starts writing the invocation's document. */
export async function documentGeneration(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  const user = await requireUser(req, deps);
  const input = validate(z.strictObject({ id: z.string().min(1), userId: z.string().optional() }), await readJson(req), "generation request");
  const state = deps.store.state;
  const invocation = state.invocations.find((i) => i.id === input.id && i.userId === user.id);
  if (!invocation) return sendJson(res, 200, { error: "Invocazione non trovata: salva prima il documento" });
  const template = state.templates.find((t) => t.id === invocation.docTemplateId);
  if (!template) return sendJson(res, 200, { error: "Template non trovato" });
  const taskId = `generation-${newId()}`;
  deps.pipeline.add(generationJob(deps, user, invocation, template, taskId));
  sendJson(res, 200, { taskId });
}
