import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { authedProcedure, router } from "./core.ts";
import { toolSettings } from "./chat.ts";
import { grantOf, requireOwner, requireOwnerAfter, requireRight } from "./grants.ts";

const permissionKey = z.strictObject({ id: z.string(), userId: z.string(), table: z.string() });

export const userRouter = router({
  getToolSettings: authedProcedure.query(({ ctx }) => ctx.state.toolSettings[ctx.user.id] ?? {}),

  updateToolSettings: authedProcedure.input(toolSettings).mutation(({ ctx, input }) => {
    const next = { ...ctx.state.toolSettings[ctx.user.id], ...input };
    ctx.state.toolSettings[ctx.user.id] = next;
    return { success: true, settings: next };
  }),

  getListOfUsersPermisson: authedProcedure.input(z.strictObject({ id: z.string(), table: z.string() })).query(({ ctx, input }) => {
    requireRight(ctx.state, ctx.user, input.id, input.table, "view", "Item");
    return ctx.state.permissions
      .filter((p) => p.itemId === input.id && p.table === input.table)
      .map(({ userId, editor, owner }) => ({ userId, editor, owner }));
  }),

  createUserPermission: authedProcedure
    .input(permissionKey.extend({ editor: z.boolean(), owner: z.boolean() }))
    .mutation(({ ctx, input }) => {
      requireOwner(ctx.state, ctx.user, input.id, input.table);
      const existing = ctx.state.permissions.find((p) => p.itemId === input.id && p.table === input.table && p.userId === input.userId);
      if (existing) throw new TRPCError({ code: "CONFLICT", message: "Unique constraint failed on the constraint: `permission_item_user`" });
      const grant = { itemId: input.id, table: input.table, userId: input.userId, editor: input.editor, owner: input.owner };
      ctx.state.permissions.push(grant);
      return grant;
    }),

  updateUserPermisson: authedProcedure
    .input(permissionKey.extend({ editor: z.boolean(), owner: z.boolean() }))
    .mutation(({ ctx, input }) => {
      requireOwner(ctx.state, ctx.user, input.id, input.table);
      const grant = grantOf(ctx.state, input);
      requireOwnerAfter(ctx.state, input, input);
      grant.editor = input.editor;
      grant.owner = input.owner;
      return grant;
    }),

  deletePermisson: authedProcedure.input(permissionKey).mutation(({ ctx, input }) => {
    requireOwner(ctx.state, ctx.user, input.id, input.table);
    const grant = grantOf(ctx.state, input);
    requireOwnerAfter(ctx.state, input, null);
    ctx.state.permissions = ctx.state.permissions.filter((p) => p !== grant);
    return { success: true };
  }),
});
