import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { newId } from "../ids.ts";
import { authedProcedure, notFound, router } from "./core.ts";
import { graphJob } from "../appliance/jobs.ts";
import { collectionRoot, listingSegments } from "../state/paths.ts";
import type { State, User, VectorRecord } from "../state/types.ts";
import { hasRight, requireRight, type Right } from "./grants.ts";
import { signedReadPath } from "../appliance/fileAccess.ts";

const busyStatuses = new Set(["pending", "uploading", "processing", "in_progress", "colpali_processing", "docling_processing"]);
const doneStatuses = new Set(["completed", "complete", "done", "graphrag_completed", "colpali_completed"]);
const errorStatuses = new Set(["failed", "error", "graphrag_error", "graphrag_failed"]);

const visible = (state: State, user: User, v: VectorRecord) => hasRight(state, user.id, v.id, "vector", "view");

function vectorOf(state: State, user: User, id: string, need: Right = "view"): VectorRecord {
  const found = state.vectors.find((v) => v.id === id);
  if (!found) throw notFound("Vector");
  requireRight(state, user, id, "vector", need, "Vector");
  return found;
}

const listed = ({ graphrag: _graph, ...v }: VectorRecord) => v;

export const vectorRouter = router({
  get: authedProcedure.input(z.string()).query(({ ctx, input }) => {
    const found = ctx.state.vectors.find((v) => v.id === input && visible(ctx.state, ctx.user, v));
    return found ? listed(found) : null;
  }),

  getAll: authedProcedure.query(({ ctx }) =>
    ctx.state.vectors.filter((v) => !v.isTemporary && visible(ctx.state, ctx.user, v)).map(listed)),

  getAllWithTemporary: authedProcedure.query(({ ctx }) =>
    ctx.state.vectors.filter((v) => visible(ctx.state, ctx.user, v)).map(listed)),

  add: authedProcedure
    .input(z.strictObject({
      name: z.string(), desc: z.string().nullable(),
      strategy: z.enum(["DOCUMENT", "CHUNK"]), resume: z.enum(["NONE", "MEDIUM"]), embedding: z.enum(["V2", "V3B", "V3S"]),
      sst: z.boolean(), intent: z.boolean(), isTemporary: z.boolean().optional(),
    }))
    .mutation(({ ctx, input }) => {
      const now = new Date();
      const record: VectorRecord = {
        id: newId(), userId: ctx.user.id, bio: "", image: "", imageLink: "", topK: 6, folder: "",
        isTemporary: false, ...input, graphrag: { status: "none", summary: null }, createdAt: now, updatedAt: now,
      };
      ctx.state.vectors.push(record);
      ctx.state.permissions.push({ itemId: record.id, table: "vector", userId: ctx.user.id, editor: false, owner: true });
      return listed(record);
    }),

  update: authedProcedure
    .input(z.strictObject({
      id: z.string(), name: z.string().optional(), desc: z.string().nullish(), bio: z.string().nullish(),
      image: z.string().nullish(), topK: z.number().int().positive().nullish(), folder: z.string().nullish(),
    }))
    .mutation(({ ctx, input }) => {
      const v = vectorOf(ctx.state, ctx.user, input.id, "edit");
      const { id: _id, image, ...rest } = input;
      Object.assign(v, Object.fromEntries(Object.entries(rest).filter(([, value]) => value !== undefined)));
      if (image && image !== v.image) {
        // A new icon arrives as its storage key; lists show an address.
        v.imageLink = image.startsWith("http") ? image : `${ctx.deps.urls.appliance}${signedReadPath(ctx.deps, image)}`;
        v.image = v.imageLink;
      }
      v.updatedAt = new Date();
      return listed(v);
    }),

  delete: authedProcedure.input(z.strictObject({ id: z.string(), emdegging: z.string().optional() })).mutation(({ ctx, input }) => {
    const v = vectorOf(ctx.state, ctx.user, input.id, "owner");
    if (ctx.state.entries.some((e) => e.vectorId === v.id && busyStatuses.has(e.status))) return "files-loading";
    ctx.state.vectors = ctx.state.vectors.filter((x) => x !== v);
    ctx.state.entries = ctx.state.entries.filter((e) => e.vectorId !== v.id);
    ctx.state.permissions = ctx.state.permissions.filter((p) => !(p.table === "vector" && p.itemId === v.id));
    return "ok";
  }),

  getFolderAndFile: authedProcedure
    // The root alone, or the root and the folder below it.
    .input(z.strictObject({ collection: z.string(), folder: z.array(z.string()).min(1).max(2) })
      .refine((input) => input.folder[0] === collectionRoot(input.collection), { path: ["folder"], message: "folder must start with the collection root" }))
    .query(({ ctx, input }) => {
      vectorOf(ctx.state, ctx.user, input.collection);
      const segments = listingSegments(input.collection, input.folder).join("/");
      return ctx.state.entries
        .filter((e) => e.vectorId === input.collection && e.parentSegments.join("/") === segments)
        .map(({ vectorId: _v, ...entry }) => entry);
    }),

  getStats: authedProcedure.input(z.string()).query(({ ctx, input }) => {
    vectorOf(ctx.state, ctx.user, input);
    const files = ctx.state.entries.filter((e) => e.vectorId === input && !e.isDir);
    const count = (pick: (s: string) => boolean) => files.filter((f) => pick(f.status.toLowerCase())).length;
    const fileCompleted = count((s) => doneStatuses.has(s));
    const fileError = count((s) => errorStatuses.has(s));
    const filePending = count((s) => s === "pending" || s === "uploading" || s === "graphrag_queued");
    return { fileInTotal: files.length, filePending, fileProcessing: files.length - fileCompleted - fileError - filePending, fileCompleted, fileError };
  }),

  getGraphRAGStatus: authedProcedure.input(z.string()).query(({ ctx, input }) => ({
    collectionId: input, status: vectorOf(ctx.state, ctx.user, input).graphrag.status,
  })),

  getGraphRAGSummary: authedProcedure.input(z.string()).query(({ ctx, input }) => {
    const { graphrag } = vectorOf(ctx.state, ctx.user, input);
    if (graphrag.status !== "completed" || !graphrag.summary) throw new TRPCError({ code: "NOT_FOUND", message: "No completed analysis" });
    return { collectionId: input, summary: graphrag.summary };
  }),

  startGraphRAGAnalysis: authedProcedure
    .input(z.strictObject({ collectionId: z.string(), forceReprocess: z.boolean().optional() }))
    .mutation(({ ctx, input }) => {
      const v = vectorOf(ctx.state, ctx.user, input.collectionId, "edit");
      if (["pending", "in_progress", "processing"].includes(v.graphrag.status)) {
        throw new TRPCError({ code: "CONFLICT", message: "Analysis already running" });
      }
      if (v.graphrag.status === "completed" && !input.forceReprocess) {
        throw new TRPCError({ code: "BAD_REQUEST", message: "Analysis already completed; set forceReprocess to redo it" });
      }
      v.graphrag.status = "pending";
      ctx.deps.pipeline.add(graphJob(ctx.deps, v));
      return { success: true, status: "pending" };
    }),

  checkfolder: authedProcedure.input(z.string()).mutation(({ input }) => {
    // Any absolute path under /srv "exists" on the simulated appliance.
    const exists = input.startsWith("/srv/");
    return { [input]: exists ? { size: 2_400_000_000, file_count: 37 } : { size: 0, file_count: 0 } };
  }),

  syncFolder: authedProcedure.input(z.strictObject({ folder: z.string(), collection: z.string() })).mutation(({ ctx, input }) => {
    const v = vectorOf(ctx.state, ctx.user, input.collection, "edit");
    v.folder = input.folder;
    return { success: true, message: "Synchronisation started" };
  }),
});
