import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { authedProcedure, router } from "./core.ts";
import type { User } from "../state/types.ts";
import { signedReadPath } from "../appliance/fileAccess.ts";

const profile = (u: User) => ({ id: u.id, name: u.name, email: u.email, image: u.image });

export const authUserRouter = router({
  getUser: authedProcedure.query(({ ctx }) => ctx.user),

  getUsers: authedProcedure.input(z.array(z.string())).query(({ ctx, input }) =>
    ctx.state.users.filter((u) => input.includes(u.id)).map(profile)),

  searchUsers: authedProcedure
    .input(z.strictObject({ id: z.string(), query: z.string(), yet: z.array(z.string()) }))
    .mutation(({ ctx, input }) => {
      const q = input.query.trim().toLowerCase();
      return ctx.state.users
        .filter((u) => !input.yet.includes(u.id) && u.id !== ctx.user.id)
        .filter((u) => !q || u.name.toLowerCase().includes(q) || u.email.toLowerCase().includes(q))
        .map(profile);
    }),

  getBoxAdress: authedProcedure.query(({ ctx }) => ctx.user.boxAdress || null),

  updateboxAdress: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    ctx.user.boxAdress = input;
    return { success: true };
  }),

  getLanguage: authedProcedure.query(({ ctx }) => ({ language: ctx.user.language })),

  updateLanguage: authedProcedure.input(z.strictObject({ language: z.string() })).mutation(({ ctx, input }) => {
    ctx.user.language = input.language;
    return { language: ctx.user.language };
  }),

  updateUser: authedProcedure
    .input(z.strictObject({
      id: z.string(),
      name: z.string().min(2).max(50).optional(),
      shared: z.boolean().optional(),
      experimental: z.boolean().optional(),
      boxAdress: z.string().optional(),
      image: z.string().optional(),
      imageKey: z.string().optional(),
      emailNotifications: z.boolean().optional(),
      pushNotifications: z.boolean().optional(),
      soundEnabled: z.boolean().optional(),
      theme: z.enum(["light", "dark", "system"]).optional(),
      fontSize: z.enum(["small", "medium", "large"]).optional(),
      enableShortcuts: z.boolean().optional(),
    }))
    .mutation(({ ctx, input }) => {
      if (input.id !== ctx.user.id) throw new TRPCError({ code: "FORBIDDEN", message: "Cannot update another user" });
      const { name, shared, experimental, boxAdress, image, imageKey, emailNotifications, pushNotifications, soundEnabled, theme, fontSize, enableShortcuts } = input;
      const changes = { name, shared, experimental, boxAdress, image, emailNotifications, pushNotifications, soundEnabled, theme, fontSize, enableShortcuts };
      Object.assign(ctx.user, Object.fromEntries(Object.entries(changes).filter(([, v]) => v !== undefined)));
      if (imageKey) ctx.user.image = `${ctx.deps.urls.appliance}${signedReadPath(ctx.deps, imageKey)}`;
      return ctx.user;
    }),

  deleteUser: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    if (input !== ctx.user.id) throw new TRPCError({ code: "FORBIDDEN", message: "Cannot delete another user" });
    ctx.state.users = ctx.state.users.filter((u) => u.id !== input);
    return { id: input };
  }),
});

export const accountRouter = router({ auth: router({ user: authUserRouter }) });
export type AccountRouter = typeof accountRouter;
