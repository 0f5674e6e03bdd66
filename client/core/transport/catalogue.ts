// Every procedure the client calls, with its kind, input and result. Screens are type-checked
// against this table; records carry the fields the client reads and stay open for the rest.
// catalogueMatchesSimulator.ts ties it to the simulator's routers.
import type { ChatRecord, ToolSettings } from "./chatRecords";

export type { ChatRecord, StoredMessage, ToolSettings } from "./chatRecords";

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
/** The public profile of another user. */
export type UserProfile = Open & { id: Id; name?: string | null; email?: string | null; image?: string | null };
/** Entries of the recent lists and of most item lists. */
export type DatedRecord = Open & { id: Id; name: string; createdAt: Date; updatedAt?: Date | null };
export type EditorRecord = DatedRecord & { data: string; templateContent?: string | null; modelId?: Id | null };
export type DocTemplateRecord = DatedRecord & {
  desc?: string | null;
  bio?: string | null;
  image?: string | null;
  shared?: boolean;
  sectionGroups?: TemplateSection[];
  /** Collections generation uses; the non-static ones take context files. */
  DocumentTemplateOnVector?: { id: Id; static: boolean; Vector: { id: Id; desc?: unknown } }[];
};
/** Entries of `docTemplate.getAll`. */
export type DocTemplateEntry = Open & { id: Id; name: string; desc?: string | null; image?: string | null };
export type InvocationRecord = Open & {
  id: Id;
  docTemplateId?: Id;
  name?: string | null;
  userId?: Id;
  response?: { id: Id; response: string }[];
  argumentation?: { id: Id; checked: boolean }[];
  files?: { id: Id; fileRef: string; fileId: Id; file?: { name?: string; status?: string } }[];
  createdAt?: Date;
  updatedAt?: Date | null;
};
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
/** Items of `vector.getFolderAndFile`: a file or a sub-folder of a collection. */
export type FolderEntry = Open & {
  id: Id;
  name: string;
  absolutePath: string;
  sizeMB: number;
  isDir: boolean;
  fileCount: number;
  status: string;
  colpaliStatus: string;
  graphragStatus: string;
  colpaliProgress: number;
  graphragProgress: number;
  parentSegments: string[];
  client_id?: string;
  images: unknown[];
};
/** A message as `chat.getMessage` lists it; the chat area keeps the well-formed ones. */
export type ChatMessageRecord = Open & { id: Id; role: string; createdAt?: Date };
export type ModelRecord = Open & { id: Id; name: string; desc?: string | null; image?: string | null };
export type InteractionRecord = Open & { id: Id; name?: string | null; type: string; link: string; loved?: boolean };
export type PluginRecord = Open & { id: Id; name: string };
/** One grant of `user.getListOfUsersPermisson`. */
export type PermissionRecord = Open & { userId: Id; editor: boolean; owner: boolean };
/** A shared item: its id and the kind of item ("vector", "documentTemplate"). */
export type SharedItem = { id: Id; table: string };
export type PermissionKey = SharedItem & { userId: Id };
/** Who may see or edit a shared item. */
export type Grant = PermissionKey & { editor: boolean; owner: boolean };
export type OpenGraph = Open & { url?: string; image?: string; site_name?: string; title?: string; description?: string };
/** Answers whose only use is success or failure. */
export type Outcome = Open | null | undefined | boolean;
/** An artifact's view state, per chat and invocation. */
export type ArtifactStateKey = { chatId: Id; invocationId?: Id; clientId?: Id };
export type CollectionSettings = {
  id: Id;
  name?: string;
  desc?: string | null;
  bio?: string | null;
  image?: string | null;
  topK?: number | null;
  folder?: string | null;
};
export type NewCollection = {
  name: string;
  desc: string | null;
  strategy: "DOCUMENT" | "CHUNK";
  resume: "NONE" | "MEDIUM";
  embedding: "V2" | "V3B" | "V3S";
  sst: boolean;
  intent: boolean;
  isTemporary?: boolean;
};
export type TemplateSection = {
  name: string;
  id: Id;
  position: number;
  top: boolean;
  time: string | number | Date;
  maxCaracter: number;
  prompt: string;
  argumentation: { name: string; id: Id; time: string }[];
  integration: { name: string; id: Id; time: string }[];
  modelId?: null;
  documentTemplateId?: Id;
};
export type TemplateSettings = {
  id: Id;
  filter?: unknown;
  name?: string;
  desc?: string;
  bio?: string | null;
  shared?: boolean;
  image?: string | null;
  chunkLenght?: number | null;
  topK?: number | null;
  ridondanza?: number | null;
};
export type TemplateExtraction = {
  documentImages: { url: string; page: number }[];
  saveTemplate: boolean;
  templateId: Id;
  extractionPreferences?: { focusAreas?: string; specialInstructions?: string; extractionType?: "minimal" | "standard" | "detailed" };
};
export type InvocationFile = {
  status: string;
  invocationId: Id;
  name: string;
  vectorId: Id;
  docTemplateId: Id;
  editorName: string;
  fileId: Id;
  fileRef: string;
};
export type InvocationAnswers = {
  name: string;
  docTemplateId: Id;
  generationId: Id;
  argument: { id: Id; checked: boolean }[];
  response: { id: Id; response: string }[];
};
export type UserChanges = Open & {
  id: Id;
  experimental?: boolean;
  name?: string;
  shared?: boolean;
  image?: string;
  boxAdress?: string;
  imageKey?: string;
};

export interface Procedures {
  "artifactState.get": Query<ArtifactStateKey, Open | null>;
  "artifactState.markViewed": Mutation<ArtifactStateKey, Outcome>;
  "auth.user.deleteUser": Mutation<Id, Outcome>;
  "auth.user.getBoxAdress": Query<void, string | null | undefined>;
  "auth.user.getLanguage": Query<void, { language?: string | null } | null>;
  "auth.user.getUser": Query<void, UserRecord | null>;
  "auth.user.getUsers": Query<Id[], UserProfile[]>;
  "auth.user.searchUsers": Mutation<{ query: string; id: Id; yet: Id[] }, UserProfile[]>;
  "auth.user.updateLanguage": Mutation<{ language: string }, Outcome>;
  "auth.user.updateUser": Mutation<UserChanges, UserRecord>;
  "auth.user.updateboxAdress": Mutation<string, Outcome>;
  "chat.bson": Query<Id | void, Id>;
  "chat.bsonmutation": Mutation<void, Id>;
  "chat.createCustomChat": Mutation<{ id: Id; name?: string }, ChatRecord>;
  "chat.deleteChat": Mutation<Id, { id: Id }>;
  "chat.getChat": Query<Id, ChatRecord | null>;
  "chat.getLast": Query<void, DatedRecord[]>;
  "chat.getMessage": Query<Id, ChatMessageRecord[]>;
  "chat.getOg": Query<{ url: string }, { og?: OpenGraph | null } | null>;
  "chat.setChat": Mutation<
    { chatId: Id; name?: string; vectorId?: Id[]; color?: number; modelId?: Id | null; personality?: string },
    ChatRecord
  >;
  "chat.updateToolSettings": Mutation<{ chatId: Id; settings: ToolSettings }, ToolSettings>;
  "docTemplate.add": Mutation<{ name: string; desc: string }, DocTemplateRecord>;
  "docTemplate.delete": Mutation<Id, Outcome>;
  "docTemplate.extractFromDocument": Mutation<TemplateExtraction, Outcome>;
  "docTemplate.get": Query<Id, DocTemplateRecord | null>;
  "docTemplate.getAll": Query<void, DocTemplateEntry[]>;
  "docTemplate.save": Mutation<{ id: Id; data: TemplateSection[] }, Outcome>;
  "docTemplate.update": Mutation<TemplateSettings, Outcome>;
  "docTemplateInvocation.createFile": Mutation<InvocationFile, Outcome>;
  "docTemplateInvocation.deleteFile": Mutation<{ vectorId: Id; id: Id; fileId: Id }, Outcome>;
  "docTemplateInvocation.getInvocation": Query<Id, InvocationRecord | null>;
  "docTemplateInvocation.getInvocations": Query<Id, InvocationRecord[]>;
  "docTemplateInvocation.upsetInvocation": Mutation<InvocationAnswers, InvocationRecord>;
  "editor.createBlank": Mutation<{ title: string }, EditorRecord>;
  "editor.delete": Mutation<Id, { id: Id }>;
  "editor.get": Query<Id, EditorRecord | null>;
  "editor.getLast": Query<void, DatedRecord[]>;
  "editor.setEditor": Mutation<{ name: string; editorId: Id; modelId?: Id | null }, EditorRecord>;
  "editor.update": Mutation<{ id: Id; data: string }, Outcome>;
  "interaction.getAll": Query<void, InteractionRecord[]>;
  "interaction.setLove": Mutation<{ type: string; id: Id; loved: boolean }, Outcome>;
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
  "storage.generateV4UploadSignedUrl": Mutation<{ path: string; name: string; contentType: string }, Open>;
  "user.createUserPermission": Mutation<Grant, Outcome>;
  "user.deletePermisson": Mutation<PermissionKey, Outcome>;
  "user.getListOfUsersPermisson": Query<SharedItem, PermissionRecord[]>;
  "user.getToolSettings": Query<void, ToolSettings | null>;
  "user.updateToolSettings": Mutation<ToolSettings, Outcome>;
  "user.updateUserPermisson": Mutation<Grant, Outcome>;
  "vector.add": Mutation<NewCollection, CollectionRecord>;
  "vector.checkfolder": Mutation<string, Open>;
  "vector.delete": Mutation<{ id: Id; emdegging?: string }, "ok" | (string & {})>;
  "vector.get": Query<Id, CollectionRecord | null>;
  "vector.getAll": Query<void, CollectionRecord[]>;
  "vector.getAllWithTemporary": Query<void, CollectionRecord[]>;
  "vector.getFolderAndFile": Query<{ folder: string[]; collection: Id }, FolderEntry[]>;
  "vector.getGraphRAGStatus": Query<Id, Open | null>;
  "vector.getGraphRAGSummary": Query<Id, Open | null>;
  "vector.getStats": Query<Id, Open | null>;
  "vector.startGraphRAGAnalysis": Mutation<{ collectionId: Id; forceReprocess?: boolean }, Outcome>;
  "vector.syncFolder": Mutation<{ folder: string; collection: Id }, Outcome>;
  "vector.update": Mutation<CollectionSettings, Outcome>;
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
