import { z } from "zod";
import { newId } from "../ids.ts";
import { authedProcedure, ownRecord, router } from "./core.ts";
import type { EditorRecord, State, User } from "../state/types.ts";

const recent = ({ id, name, createdAt, updatedAt }: EditorRecord) => ({ id, name, createdAt, updatedAt });

export function createEditor(state: State, user: User, name: string, data = ""): EditorRecord {
  const now = new Date();
  const editor: EditorRecord = { id: newId(), userId: user.id, name, data, templateContent: "", loved: false, createdAt: now, updatedAt: now };
  state.editors.push(editor);
  return editor;
}

export const editorRouter = router({
  get: authedProcedure.input(z.string()).query(({ ctx, input }) =>
    ctx.state.editors.find((e) => e.id === input && e.userId === ctx.user.id) ?? null),

  getLast: authedProcedure.query(({ ctx }) =>
    ctx.state.editors
      .filter((e) => e.userId === ctx.user.id)
      .sort((a, b) => b.updatedAt.getTime() - a.updatedAt.getTime())
      .slice(0, 30)
      .map(recent)),

  update: authedProcedure.input(z.strictObject({ id: z.string(), data: z.string() })).mutation(({ ctx, input }) => {
    const editor = ownRecord(ctx.state.editors, input.id, ctx.user, "Editor");
    editor.data = input.data;
    editor.updatedAt = new Date();
    return recent(editor);
  }),

  createBlank: authedProcedure
    .input(z.strictObject({ title: z.string() }))
    .mutation(({ ctx, input }) => createEditor(ctx.state, ctx.user, input.title)),

  setEditor: authedProcedure
    .input(z.strictObject({ editorId: z.string(), name: z.string(), modelId: z.string().nullish() }))
    .mutation(({ ctx, input }) => {
      const editor = ownRecord(ctx.state.editors, input.editorId, ctx.user, "Editor");
      editor.name = input.name;
      editor.modelId = input.modelId ?? undefined;
      editor.updatedAt = new Date();
      return editor;
    }),

  delete: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    ownRecord(ctx.state.editors, input, ctx.user, "Editor");
    ctx.state.editors = ctx.state.editors.filter((e) => e.id !== input);
    return { id: input };
  }),
});
