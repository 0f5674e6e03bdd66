import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { newId } from "../ids.ts";
import { authedProcedure, router } from "./core.ts";
import type { ChatRecord, State, ToolSettings, User } from "../state/types.ts";

const toolSettings = z.strictObject({
  webSearch: z.boolean(), addAReasoningStep: z.boolean(), getWeather: z.boolean(), calculate: z.boolean(),
  fetch: z.boolean(), plugins: z.boolean(), artifact: z.boolean(),
}).partial();

const chatPublic = ({ userId: _owner, loved: _loved, ...chat }: ChatRecord) => chat;

/** Creates the record of a chat; used on the first turn and by `chat.createCustomChat`. */
export function createChat(state: State, user: User, id: string, name: string): ChatRecord {
  if (state.chats.some((c) => c.id === id)) {
    throw new TRPCError({
      code: "INTERNAL_SERVER_ERROR",
      message: "\nInvalid `prisma.chat.create()` invocation:\n\nUnique constraint failed on the constraint: `_id_`",
    });
  }
  const now = new Date();
  const chat: ChatRecord = { id, userId: user.id, name, vectorId: [], color: 0, personality: "", loved: false, createdAt: now, updatedAt: now };
  state.chats.push(chat);
  return chat;
}

function ownChat(state: State, user: User, id: string): ChatRecord | undefined {
  return state.chats.find((c) => c.id === id && c.userId === user.id);
}

export const chatRouter = router({
  bson: authedProcedure.input(z.string().optional()).query(({ input }) => input || newId()),

  bsonmutation: authedProcedure.mutation(() => newId()),

  getChat: authedProcedure.input(z.string()).query(({ ctx, input }) => {
    const chat = ownChat(ctx.state, ctx.user, input);
    return chat ? chatPublic(chat) : null;
  }),

  getMessage: authedProcedure.input(z.string()).query(({ ctx, input }) =>
    ownChat(ctx.state, ctx.user, input) ? ctx.state.messages[input] ?? [] : []),

  getLast: authedProcedure.query(({ ctx }) =>
    ctx.state.chats
      .filter((c) => c.userId === ctx.user.id)
      .sort((a, b) => b.updatedAt.getTime() - a.updatedAt.getTime())
      .slice(0, 30)
      .map(({ id, name, createdAt, updatedAt }) => ({ id, name, createdAt, updatedAt }))),

  setChat: authedProcedure
    .input(z.strictObject({
      chatId: z.string(),
      name: z.string().optional(),
      vectorId: z.array(z.string()).optional(),
      color: z.number().int().optional(),
      modelId: z.string().nullish(),
      personality: z.string().optional(),
    }))
    .mutation(({ ctx, input }) => {
      const chat = ownChat(ctx.state, ctx.user, input.chatId);
      if (!chat) {
        throw new TRPCError({
          code: "INTERNAL_SERVER_ERROR",
          message: "\nInvalid `prisma.chat.update()` invocation:\n\nAn operation failed because it depends on one or more records that were required but not found. Record to update not found.",
        });
      }
      const { chatId: _id, modelId, ...rest } = input;
      Object.assign(chat, Object.fromEntries(Object.entries(rest).filter(([, v]) => v !== undefined)));
      if (modelId !== undefined) chat.modelId = modelId ?? undefined;
      chat.updatedAt = new Date();
      return chatPublic(chat);
    }),

  createCustomChat: authedProcedure
    .input(z.strictObject({ id: z.string().min(1), name: z.string().optional() }))
    .mutation(({ ctx, input }) => chatPublic(createChat(ctx.state, ctx.user, input.id, input.name ?? "Nuova chat"))),

  updateToolSettings: authedProcedure
    .input(z.strictObject({ chatId: z.string(), settings: toolSettings }))
    .mutation(({ ctx, input }) => {
      const chat = ownChat(ctx.state, ctx.user, input.chatId);
      if (!chat) throw new TRPCError({ code: "NOT_FOUND", message: "Chat not found" });
      chat.toolSettings = { ...chat.toolSettings, ...input.settings } as ToolSettings;
      return chat.toolSettings;
    }),

  deleteChat: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    const chat = ownChat(ctx.state, ctx.user, input);
    if (!chat) throw new TRPCError({ code: "NOT_FOUND", message: "Chat not found" });
    ctx.state.chats = ctx.state.chats.filter((c) => c !== chat);
    delete ctx.state.messages[input];
    return { id: input };
  }),

  getOg: authedProcedure.input(z.strictObject({ url: z.string().url() })).query(({ input }) => {
    const host = new URL(input.url).hostname;
    return {
      og: { url: input.url, site_name: host, title: `Pagina su ${host}`, image: "", description: `Anteprima simulata di ${input.url}` },
    };
  }),
});

export { toolSettings };
