import { router } from "./core.ts";
import { chatRouter } from "./chat.ts";
import { editorRouter } from "./editor.ts";
import { vectorRouter } from "./vector.ts";
import { docTemplateInvocationRouter, docTemplateRouter } from "./templates.ts";
import { plugInRouter } from "./plugins.ts";
import { artifactStateRouter } from "./artifactState.ts";
import { interactionRouter } from "./interactions.ts";
import { modelRouter } from "./models.ts";
import { storageRouter } from "./storage.ts";
import { userRouter } from "./user.ts";

export const applianceRouter = router({
  artifactState: artifactStateRouter,
  chat: chatRouter,
  docTemplate: docTemplateRouter,
  docTemplateInvocation: docTemplateInvocationRouter,
  editor: editorRouter,
  interaction: interactionRouter,
  model: modelRouter,
  plugIn: plugInRouter,
  storage: storageRouter,
  user: userRouter,
  vector: vectorRouter,
});

export type ApplianceRouter = typeof applianceRouter;
