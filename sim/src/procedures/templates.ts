import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { newId } from "../ids.ts";
import { authedProcedure, notFound, router } from "./core.ts";
import { extractionJob } from "../appliance/jobs.ts";
import type { InvocationRecord, Section, State, TemplateRecord, User } from "../state/types.ts";
import { hasRight, requireRight, type Right } from "./grants.ts";
import { signedReadPath } from "../appliance/fileAccess.ts";

const visible = (state: State, user: User, t: TemplateRecord) => hasRight(state, user.id, t.id, "documentTemplate", "view");

function templateOf(state: State, user: User, id: string, need: Right = "view"): TemplateRecord {
  const found = state.templates.find((t) => t.id === id);
  if (!found) throw notFound("Template");
  requireRight(state, user, id, "documentTemplate", need, "Template");
  return found;
}

const item = z.strictObject({ id: z.string(), time: z.string(), name: z.string() });
const section = z.strictObject({
  id: z.string(),
  documentTemplateId: z.string().optional(),
  position: z.number().int(),
  modelId: z.null().optional(),
  name: z.string(),
  top: z.boolean(),
  time: z.union([z.date(), z.string(), z.number()]),
  maxCaracter: z.number().int().nonnegative(),
  prompt: z.string(),
  argumentation: z.array(item),
  integration: z.array(item),
});

export const docTemplateRouter = router({
  getAll: authedProcedure.query(({ ctx }) =>
    ctx.state.templates.filter((t) => visible(ctx.state, ctx.user, t)).map(({ id, name, desc, image }) => ({ id, name, desc, image }))),

  get: authedProcedure.input(z.string()).query(({ ctx, input }) =>
    ctx.state.templates.find((t) => t.id === input && visible(ctx.state, ctx.user, t)) ?? null),

  add: authedProcedure.input(z.strictObject({ name: z.string(), desc: z.string() })).mutation(({ ctx, input }) => {
    const now = new Date();
    const template: TemplateRecord = {
      id: newId(), userId: ctx.user.id, ...input, bio: "", image: "", imageLink: "", shared: false,
      sectionGroups: [], DocumentTemplateOnVector: [], createdAt: now, updatedAt: now,
    };
    ctx.state.templates.push(template);
    ctx.state.permissions.push({ itemId: template.id, table: "documentTemplate", userId: ctx.user.id, editor: false, owner: true });
    return template;
  }),

  save: authedProcedure.input(z.strictObject({ id: z.string(), data: z.array(section) })).mutation(({ ctx, input }) => {
    const template = templateOf(ctx.state, ctx.user, input.id, "edit");
    if (input.data.filter((s) => s.top).length > 1) throw new TRPCError({ code: "BAD_REQUEST", message: "Only one top section is allowed" });
    template.sectionGroups = input.data.map((s): Section => ({ ...s, modelId: null, documentTemplateId: template.id }));
    template.updatedAt = new Date();
    return { success: true };
  }),

  update: authedProcedure
    .input(z.strictObject({
      id: z.string(), name: z.string().optional(), desc: z.string().optional(), bio: z.string().nullish(), shared: z.boolean().optional(),
      image: z.string().nullish(), chunkLenght: z.number().nullish(), topK: z.number().nullish(), ridondanza: z.number().nullish(), filter: z.unknown().optional(),
    }))
    .mutation(({ ctx, input }) => {
      const template = templateOf(ctx.state, ctx.user, input.id, "edit");
      const { id: _id, image, ...rest } = input;
      Object.assign(template, Object.fromEntries(Object.entries(rest).filter(([, v]) => v !== undefined && v !== null)));
      if (image && image !== template.image) {
        template.imageLink = image.startsWith("http") ? image : `${ctx.deps.urls.appliance}${signedReadPath(ctx.deps, image)}`;
        template.image = template.imageLink;
      }
      template.updatedAt = new Date();
      return { success: true };
    }),

  delete: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    const template = templateOf(ctx.state, ctx.user, input, "owner");
    ctx.state.templates = ctx.state.templates.filter((t) => t !== template);
    return { id: input };
  }),

  extractFromDocument: authedProcedure
    .input(z.strictObject({
      documentImages: z.array(z.strictObject({ url: z.string().startsWith("data:"), page: z.number().int().positive() })).min(1),
      saveTemplate: z.boolean(),
      templateId: z.string(),
      extractionPreferences: z.strictObject({
        focusAreas: z.string().optional(), specialInstructions: z.string().optional(),
        extractionType: z.enum(["minimal", "standard", "detailed"]).optional(),
      }).optional(),
    }))
    .mutation(({ ctx, input }) => {
      const template = templateOf(ctx.state, ctx.user, input.templateId, "edit");
      // One page is handled at once; more pages continue in the background.
      if (input.documentImages.length === 1) {
        template.sectionGroups.push(extractedSection(template, "Sezione estratta"));
        template.updatedAt = new Date();
        return { success: true };
      }
      const taskId = `extract-${newId()}`;
      ctx.deps.pipeline.add(extractionJob(ctx.deps, template, taskId, { pages: input.documentImages.length, ...input.extractionPreferences }));
      return { success: true, taskId };
    }),
});

export function extractedSection(template: TemplateRecord, name: string): Section {
  return {
    id: newId(), documentTemplateId: template.id, position: template.sectionGroups.length, modelId: null, name, top: false,
    time: new Date(), maxCaracter: 1000, prompt: "", argumentation: [], integration: [],
  };
}

function invocationOf(state: State, user: User, id: string): InvocationRecord | undefined {
  return state.invocations.find((i) => i.id === id && i.userId === user.id);
}

export const docTemplateInvocationRouter = router({
  // A template the caller may see; only the caller's own invocations, as `getInvocation` opens only those.
  getInvocations: authedProcedure.input(z.string()).query(({ ctx, input }) => {
    templateOf(ctx.state, ctx.user, input);
    return ctx.state.invocations.filter((i) => i.docTemplateId === input && i.userId === ctx.user.id);
  }),

  getInvocation: authedProcedure.input(z.string()).query(({ ctx, input }) => invocationOf(ctx.state, ctx.user, input) ?? null),

  upsetInvocation: authedProcedure
    .input(z.strictObject({
      name: z.string(), docTemplateId: z.string(), generationId: z.string().min(1),
      argument: z.array(z.strictObject({ id: z.string(), checked: z.boolean() })),
      response: z.array(z.strictObject({ id: z.string(), response: z.string() })),
    }))
    .mutation(({ ctx, input }) => {
      const now = new Date();
      let record = invocationOf(ctx.state, ctx.user, input.generationId);
      if (!record) {
        record = { id: input.generationId, userId: ctx.user.id, docTemplateId: input.docTemplateId, name: "", response: [], argumentation: [], files: [], createdAt: now, updatedAt: now };
        ctx.state.invocations.push(record);
      }
      Object.assign(record, { name: input.name, response: input.response, argumentation: input.argument, updatedAt: now });
      return record;
    }),

  createFile: authedProcedure
    .input(z.strictObject({
      docTemplateId: z.string(), name: z.string().min(1), editorName: z.string(), vectorId: z.string(), fileId: z.string(),
      status: z.string(), invocationId: z.string(), fileRef: z.string(),
    }))
    .mutation(({ ctx, input }) => {
      let record = invocationOf(ctx.state, ctx.user, input.invocationId);
      if (!record) {
        const now = new Date();
        record = { id: input.invocationId, userId: ctx.user.id, docTemplateId: input.docTemplateId, name: input.editorName, response: [], argumentation: [], files: [], createdAt: now, updatedAt: now };
        ctx.state.invocations.push(record);
      }
      const file = { id: newId(), fileRef: input.fileRef, fileId: input.fileId, vectorId: input.vectorId, file: { name: input.name, status: input.status } };
      record.files = record.files.filter((f) => f.fileRef !== input.fileRef).concat(file);
      return file;
    }),

  deleteFile: authedProcedure
    .input(z.strictObject({ id: z.string(), vectorId: z.string(), fileId: z.string() }))
    .mutation(({ ctx, input }) => {
      const record = ctx.state.invocations.find((i) => i.userId === ctx.user.id && i.files.some((f) => f.id === input.id));
      if (!record) throw notFound("File");
      record.files = record.files.filter((f) => f.id !== input.id);
      return { id: input.id };
    }),
});
