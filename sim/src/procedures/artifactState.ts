import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { authedProcedure, router } from "./core.ts";

export const artifactStateRouter = router({
  get: authedProcedure
    .input(z.strictObject({ chatId: z.string(), invocationId: z.string().optional(), clientId: z.string().optional() }))
    .query(({ ctx, input }) =>
      ctx.state.artifacts.find((a) =>
        (!input.chatId || a.chatId === input.chatId) &&
        ((input.invocationId && a.invocationId === input.invocationId) || (input.clientId && a.clientId === input.clientId))) ?? null),

  markViewed: authedProcedure
    .input(z.strictObject({ chatId: z.string(), invocationId: z.string().optional(), clientId: z.string().optional() }))
    .mutation(({ ctx, input }) => {
      const found = ctx.state.artifacts.find((a) => a.invocationId === input.invocationId || a.clientId === input.clientId);
      if (!found) throw new TRPCError({ code: "NOT_FOUND", message: "Artifact not found" });
      found.viewed = true;
      return { success: true };
    }),
});
