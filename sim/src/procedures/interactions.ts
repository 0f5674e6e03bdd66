import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { authedProcedure, router } from "./core.ts";

export const interactionRouter = router({
  getAll: authedProcedure.query(({ ctx }) => [
    ...ctx.state.chats.filter((c) => c.userId === ctx.user.id)
      .map((c) => ({ id: c.id, name: c.name, type: "chat", link: `/inter/chat/${c.id}`, loved: c.loved, updatedAt: c.updatedAt })),
    ...ctx.state.editors.filter((e) => e.userId === ctx.user.id)
      .map((e) => ({ id: e.id, name: e.name, type: "editor", link: `/inter/editor/${e.id}`, loved: e.loved, updatedAt: e.updatedAt })),
  ].sort((a, b) => b.updatedAt.getTime() - a.updatedAt.getTime())),

  setLove: authedProcedure
    .input(z.strictObject({ id: z.string(), loved: z.boolean(), type: z.string() }))
    .mutation(({ ctx, input }) => {
      const list = input.type === "chat" ? ctx.state.chats : ctx.state.editors;
      const item = list.find((i) => i.id === input.id && i.userId === ctx.user.id);
      if (!item) throw new TRPCError({ code: "NOT_FOUND", message: "Interaction not found" });
      item.loved = input.loved;
      return { id: item.id, loved: item.loved };
    }),
});
