import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { createHmac } from "node:crypto";
import { authedProcedure, router } from "./core.ts";
import { toolSettings } from "./chat.ts";

const models = [
  { id: "standard", name: "Standard", description: "Modello predefinito dell'appliance" },
  { id: "veloce", name: "Veloce", description: "Risposte brevi e rapide" },
  { id: "preciso", name: "Preciso", description: "Ragionamento più accurato" },
];

export const modelRouter = router({
  getEditor: authedProcedure.query(() => models),
  getViewer: authedProcedure.query(() => models),
});

export const interactionRouter = router({
  getAll: authedProcedure.query(({ ctx }) => [
    ...ctx.state.chats.filter((c) => c.userId === ctx.user.id)
      .map((c) => ({ id: c.id, name: c.name, type: "chat", link: `/inter/chat/${c.id}`, loved: c.loved, updatedAt: c.updatedAt })),
    ...ctx.state.editors.filter((e) => e.userId === ctx.user.id)
      .map((e) => ({ id: e.id, name: e.name, type: "editor", link: `/inter/editor/${e.id}`, loved: e.loved, updatedAt: e.updatedAt })),
  ].sort((a, b) => b.updatedAt.getTime() - a.updatedAt.getTime())),

  setLove: authedProcedure
    .input(z.object({ id: z.string(), loved: z.boolean(), type: z.string() }))
    .mutation(({ ctx, input }) => {
      const list = input.type === "chat" ? ctx.state.chats : ctx.state.editors;
      const item = list.find((i) => i.id === input.id && i.userId === ctx.user.id);
      if (!item) throw new TRPCError({ code: "NOT_FOUND", message: "Interaction not found" });
      item.loved = input.loved;
      return { id: item.id, loved: item.loved };
    }),
});

const permissionKey = z.object({ id: z.string(), userId: z.string(), table: z.string() });

export const userRouter = router({
  getToolSettings: authedProcedure.query(({ ctx }) => ctx.state.toolSettings[ctx.user.id] ?? {}),

  updateToolSettings: authedProcedure.input(toolSettings).mutation(({ ctx, input }) => {
    const next = { ...ctx.state.toolSettings[ctx.user.id], ...input };
    ctx.state.toolSettings[ctx.user.id] = next;
    return { success: true, settings: next };
  }),

  getListOfUsersPermisson: authedProcedure.input(z.object({ id: z.string(), table: z.string() })).query(({ ctx, input }) =>
    ctx.state.permissions
      .filter((p) => p.itemId === input.id && p.table === input.table)
      .map(({ userId, editor, owner }) => ({ userId, editor, owner }))),

  createUserPermission: authedProcedure
    .input(permissionKey.extend({ editor: z.boolean(), owner: z.boolean() }))
    .mutation(({ ctx, input }) => {
      const existing = ctx.state.permissions.find((p) => p.itemId === input.id && p.table === input.table && p.userId === input.userId);
      if (existing) throw new TRPCError({ code: "CONFLICT", message: "Unique constraint failed on the constraint: `permission_item_user`" });
      const grant = { itemId: input.id, table: input.table, userId: input.userId, editor: input.editor, owner: input.owner };
      ctx.state.permissions.push(grant);
      return grant;
    }),

  updateUserPermisson: authedProcedure
    .input(permissionKey.extend({ editor: z.boolean(), owner: z.boolean() }))
    .mutation(({ ctx, input }) => {
      const grant = ctx.state.permissions.find((p) => p.itemId === input.id && p.table === input.table && p.userId === input.userId);
      if (!grant) throw new TRPCError({ code: "NOT_FOUND", message: "Permission not found" });
      grant.editor = input.editor;
      grant.owner = input.owner;
      return grant;
    }),

  deletePermisson: authedProcedure.input(permissionKey).mutation(({ ctx, input }) => {
    const before = ctx.state.permissions.length;
    ctx.state.permissions = ctx.state.permissions.filter((p) => !(p.itemId === input.id && p.table === input.table && p.userId === input.userId));
    if (ctx.state.permissions.length === before) throw new TRPCError({ code: "NOT_FOUND", message: "Permission not found" });
    return { success: true };
  }),
});

/** Signature of a storage PUT: HMAC over key and expiry with the server secret. */
export function storageSignature(secret: string, key: string, expires: number): string {
  return createHmac("sha256", secret).update(`${key}\n${expires}`).digest("hex");
}

export const storageRouter = router({
  generateV4UploadSignedUrl: authedProcedure
    .input(z.object({ name: z.string().min(1), path: z.string(), contentType: z.string() }))
    .mutation(({ ctx, input }) => {
      const key = input.path + input.name;
      const expires = Date.now() + 15 * 60 * 1000;
      const sig = storageSignature(ctx.deps.options.jwtSecret, key, expires);
      const query = new URLSearchParams({ expires: String(expires), sig, type: input.contentType });
      return { url: `${ctx.deps.urls.appliance}/storage/${encodeURI(key)}?${query}`, method: "PUT" };
    }),
});

export const artifactStateRouter = router({
  get: authedProcedure
    .input(z.object({ chatId: z.string(), invocationId: z.string().optional(), clientId: z.string().optional() }))
    .query(({ ctx, input }) =>
      ctx.state.artifacts.find((a) =>
        (!input.chatId || a.chatId === input.chatId) &&
        ((input.invocationId && a.invocationId === input.invocationId) || (input.clientId && a.clientId === input.clientId))) ?? null),

  markViewed: authedProcedure
    .input(z.object({ chatId: z.string(), invocationId: z.string().optional(), clientId: z.string().optional() }))
    .mutation(({ ctx, input }) => {
      const found = ctx.state.artifacts.find((a) => a.invocationId === input.invocationId || a.clientId === input.clientId);
      if (!found) throw new TRPCError({ code: "NOT_FOUND", message: "Artifact not found" });
      found.viewed = true;
      return { success: true };
    }),
});
