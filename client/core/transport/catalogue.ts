// Every procedure the client calls, with its kind, input and result. Screens are type-checked
// against this table; records carry the fields the client reads and stay open for the rest.

type Query<Input, Output> = { kind: "query"; input: Input; output: Output };
type Mutation<Input, Output> = { kind: "mutation"; input: Input; output: Output };

/** Fields the server may add beyond those the client reads. */
type Open = { [field: string]: unknown };

export type Id = string;
export type Company = Open & { boxAdress?: string | null };
export type UserRecord = Open & {
  id: Id;
  name?: string | null;
  email?: string | null;
  image?: string | null;
  boxAdress?: string | null;
  company?: Company | null;
};
/** Entries of the recent lists and of most item lists. */
export type DatedRecord = Open & { id: Id; name: string; createdAt: Date; updatedAt?: Date | null };
export type ChatRecord = DatedRecord & { messages?: unknown[]; toolSettings?: Record<string, boolean> | null; vectors?: Id[] };
export type ChatMessageRecord = Open & { id: Id; role: string; content?: string; createdAt?: Date };
export type EditorRecord = DatedRecord & { content?: string | null; modelId?: Id | null };
export type DocTemplateRecord = DatedRecord & { desc?: string | null; bio?: string | null; image?: string | null; shared?: boolean };
export type InvocationRecord = Open & { id: Id; docTemplateId?: Id; name?: string | null; createdAt?: Date; updatedAt?: Date | null };
export type CollectionRecord = Open & {
  id: Id;
  name: string;
  desc?: string | null;
  bio?: string | null;
  image?: string | null;
  topK?: number | null;
  folder?: string | null;
  isTemporary?: boolean;
};
export type ModelRecord = Open & { id: Id; name: string; desc?: string | null; image?: string | null };
export type InteractionRecord = Open & { id: Id; name?: string | null; type?: string; link: string; loved?: boolean; updatedAt?: Date | null };
export type PluginRecord = Open & { id: Id; name: string };
/** One grant of a shared item; the client also keeps the holder's profile on rows it adds itself. */
export type PermissionRecord = Open & { userId: Id; editor: boolean; owner: boolean; name?: string | null; email?: string | null; image?: string | null };
export type ToolSettings = Record<string, boolean>;
export type OpenGraph = Open & { url?: string; image?: string; site_name?: string; title?: string; description?: string };
/** Answers whose only use is success or failure. */
export type Outcome = Open | null | undefined | boolean;
export type Input = Open;
/** A shared item: its id and the kind of item ("vector", "documentTemplate"). */
export type SharedItem = { id: Id; table: string };
export type PermissionKey = SharedItem & { userId: Id };
export type PermissionInput = PermissionKey & { editor: boolean; owner: boolean };

export interface Procedures {
  "artifactState.get": Query<Input, Open | null>;
  "artifactState.markViewed": Mutation<Input, Outcome>;
  "auth.user.deleteUser": Mutation<Input | void, Outcome>;
  "auth.user.getBoxAdress": Query<void, string | null | undefined>;
  "auth.user.getLanguage": Query<void, { language?: string | null } | null>;
  "auth.user.getUser": Query<void, UserRecord | null>;
  "auth.user.getUsers": Query<Id[], UserRecord[]>;
  "auth.user.searchUsers": Mutation<{ id: Id; query: string; yet: Id[] }, UserRecord[]>;
  "auth.user.updateLanguage": Mutation<{ language: string }, Outcome>;
  "auth.user.updateUser": Mutation<Input, Outcome>;
  "auth.user.updateboxAdress": Mutation<string, Outcome>;
  "chat.bson": Query<Id | void, Id>;
  "chat.bsonmutation": Mutation<void, Id>;
  "chat.createCustomChat": Mutation<{ id: Id; name: string } & Input, ChatRecord>;
  "chat.deleteChat": Mutation<Id, { id: Id }>;
  "chat.getChat": Query<Id, ChatRecord | null>;
  "chat.getLast": Query<void, ChatRecord[]>;
  "chat.getMessage": Query<Id, ChatMessageRecord[]>;
  "chat.getOg": Query<{ url: string }, { og?: OpenGraph | null } | null>;
  "chat.setChat": Mutation<Input, ChatRecord>;
  "chat.updateToolSettings": Mutation<{ chatId: Id; settings: ToolSettings }, Outcome>;
  "docTemplate.add": Mutation<{ name: string; desc: string }, DocTemplateRecord>;
  "docTemplate.delete": Mutation<Id | Input, Outcome>;
  "docTemplate.extractFromDocument": Mutation<Input, Outcome>;
  "docTemplate.get": Query<Id | Input, DocTemplateRecord | null>;
  "docTemplate.getAll": Query<void, DocTemplateRecord[]>;
  "docTemplate.save": Mutation<Input, Outcome>;
  "docTemplate.update": Mutation<Input, Outcome>;
  "docTemplateInvocation.createFile": Mutation<Input, Outcome>;
  "docTemplateInvocation.deleteFile": Mutation<Input, Outcome>;
  "docTemplateInvocation.getInvocation": Query<Id | Input, InvocationRecord | null>;
  "docTemplateInvocation.getInvocations": Query<Id | Input, InvocationRecord[]>;
  "docTemplateInvocation.upsetInvocation": Mutation<Input, Outcome>;
  "editor.createBlank": Mutation<string | Input, EditorRecord>;
  "editor.delete": Mutation<Id, { id: Id }>;
  "editor.get": Query<Id, EditorRecord | null>;
  "editor.getLast": Query<void, EditorRecord[]>;
  "editor.setEditor": Mutation<Input, Outcome>;
  "editor.update": Mutation<{ id: Id } & Input, Outcome>;
  "interaction.getAll": Query<Input | void, InteractionRecord[]>;
  "interaction.setLove": Mutation<{ id: Id; loved: boolean; type?: string }, Outcome>;
  "model.getEditor": Query<void, ModelRecord[]>;
  "model.getViewer": Query<void, ModelRecord[]>;
  "plugIn.delete": Mutation<Id, Outcome>;
  "plugIn.getEnabledMCPPlugins": Query<void, PluginRecord[]>;
  "plugIn.getMCPPlugins": Query<void, PluginRecord[]>;
  "plugIn.getOurRegistryPlugins": Query<void, PluginRecord[]>;
  "plugIn.getRegistryPlugins": Query<void, PluginRecord[]>;
  "plugIn.getUserConfig": Query<{ pluginId: Id }, Open | null>;
  "plugIn.installFromRegistry": Mutation<{ id: Id; registryPlugin: PluginRecord; config?: Open }, Outcome>;
  "plugIn.startContainer": Mutation<{ pluginId: Id }, Outcome>;
  "plugIn.stopContainer": Mutation<{ pluginId: Id }, Outcome>;
  "plugIn.toggle": Mutation<{ id: Id }, Outcome>;
  "plugIn.updateFromRegistry": Mutation<{ pluginId: Id; registryId: Id }, Outcome>;
  "plugIn.updateUserConfig": Mutation<{ pluginId: Id; settings: Open }, Outcome>;
  "storage.generateV4UploadSignedUrl": Mutation<Input, Open>;
  "user.createUserPermission": Mutation<PermissionInput, Outcome>;
  "user.deletePermisson": Mutation<PermissionKey, Outcome>;
  "user.getListOfUsersPermisson": Query<SharedItem, PermissionRecord[]>;
  "user.getToolSettings": Query<void, ToolSettings | null>;
  "user.updateToolSettings": Mutation<ToolSettings, Outcome>;
  "user.updateUserPermisson": Mutation<PermissionInput, Outcome>;
  "vector.add": Mutation<Input, CollectionRecord>;
  "vector.checkfolder": Mutation<string | Input, Open>;
  "vector.delete": Mutation<Id | Input, Outcome>;
  "vector.get": Query<Id, CollectionRecord | null>;
  "vector.getAll": Query<void, CollectionRecord[]>;
  "vector.getAllWithTemporary": Query<void, CollectionRecord[]>;
  "vector.getFolderAndFile": Query<Input, Open>;
  "vector.getGraphRAGStatus": Query<Id | Input, Open | null>;
  "vector.getGraphRAGSummary": Query<Id | Input, Open | null>;
  "vector.getStats": Query<Id | Input, Open | null>;
  "vector.startGraphRAGAnalysis": Mutation<Input, Outcome>;
  "vector.syncFolder": Mutation<{ folder: string; collection: Id }, Outcome>;
  "vector.update": Mutation<Input, Outcome>;
}

export type ProcedurePath = keyof Procedures;
export type QueryPath = { [P in ProcedurePath]: Procedures[P]["kind"] extends "query" ? P : never }[ProcedurePath];
export type MutationPath = { [P in ProcedurePath]: Procedures[P]["kind"] extends "mutation" ? P : never }[ProcedurePath];
export type InputOf<P extends ProcedurePath> = Procedures[P]["input"];
export type OutputOf<P extends ProcedurePath> = Procedures[P]["output"];

type RouterOf<P extends string> = P extends `${infer Head}.${infer Rest}` ? Head | `${Head}.${RouterOf<Rest>}` : never;
/** A router name (`chat`, `auth.user`) covering all its procedures. */
export type RouterName = RouterOf<QueryPath> extends infer R ? Exclude<R, QueryPath> & string : never;

/** The kind of every procedure, for the transport and for checks. */
export const procedureKinds: { [P in ProcedurePath]: Procedures[P]["kind"] } = {
  "artifactState.get": "query",
  "artifactState.markViewed": "mutation",
  "auth.user.deleteUser": "mutation",
  "auth.user.getBoxAdress": "query",
  "auth.user.getLanguage": "query",
  "auth.user.getUser": "query",
  "auth.user.getUsers": "query",
  "auth.user.searchUsers": "mutation",
  "auth.user.updateLanguage": "mutation",
  "auth.user.updateUser": "mutation",
  "auth.user.updateboxAdress": "mutation",
  "chat.bson": "query",
  "chat.bsonmutation": "mutation",
  "chat.createCustomChat": "mutation",
  "chat.deleteChat": "mutation",
  "chat.getChat": "query",
  "chat.getLast": "query",
  "chat.getMessage": "query",
  "chat.getOg": "query",
  "chat.setChat": "mutation",
  "chat.updateToolSettings": "mutation",
  "docTemplate.add": "mutation",
  "docTemplate.delete": "mutation",
  "docTemplate.extractFromDocument": "mutation",
  "docTemplate.get": "query",
  "docTemplate.getAll": "query",
  "docTemplate.save": "mutation",
  "docTemplate.update": "mutation",
  "docTemplateInvocation.createFile": "mutation",
  "docTemplateInvocation.deleteFile": "mutation",
  "docTemplateInvocation.getInvocation": "query",
  "docTemplateInvocation.getInvocations": "query",
  "docTemplateInvocation.upsetInvocation": "mutation",
  "editor.createBlank": "mutation",
  "editor.delete": "mutation",
  "editor.get": "query",
  "editor.getLast": "query",
  "editor.setEditor": "mutation",
  "editor.update": "mutation",
  "interaction.getAll": "query",
  "interaction.setLove": "mutation",
  "model.getEditor": "query",
  "model.getViewer": "query",
  "plugIn.delete": "mutation",
  "plugIn.getEnabledMCPPlugins": "query",
  "plugIn.getMCPPlugins": "query",
  "plugIn.getOurRegistryPlugins": "query",
  "plugIn.getRegistryPlugins": "query",
  "plugIn.getUserConfig": "query",
  "plugIn.installFromRegistry": "mutation",
  "plugIn.startContainer": "mutation",
  "plugIn.stopContainer": "mutation",
  "plugIn.toggle": "mutation",
  "plugIn.updateFromRegistry": "mutation",
  "plugIn.updateUserConfig": "mutation",
  "storage.generateV4UploadSignedUrl": "mutation",
  "user.createUserPermission": "mutation",
  "user.deletePermisson": "mutation",
  "user.getListOfUsersPermisson": "query",
  "user.getToolSettings": "query",
  "user.updateToolSettings": "mutation",
  "user.updateUserPermisson": "mutation",
  "vector.add": "mutation",
  "vector.checkfolder": "mutation",
  "vector.delete": "mutation",
  "vector.get": "query",
  "vector.getAll": "query",
  "vector.getAllWithTemporary": "query",
  "vector.getFolderAndFile": "query",
  "vector.getGraphRAGStatus": "query",
  "vector.getGraphRAGSummary": "query",
  "vector.getStats": "query",
  "vector.startGraphRAGAnalysis": "mutation",
  "vector.syncFolder": "mutation",
  "vector.update": "mutation",
};
