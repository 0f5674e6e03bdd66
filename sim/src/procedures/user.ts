import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { authedProcedure, router } from "./core.ts";
import { toolSettings } from "./chat.ts";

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
