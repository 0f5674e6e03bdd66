/** Records kept by the simulated appliance and account service. */

export interface User {
  id: string;
  name: string;
  email: string;
  image: string;
  boxAdress: string;
  company: { name: string; boxAdress: string } | null;
  language: string;
  shared: boolean;
  experimental: boolean;
  createdAt: Date;
  /** Preferences of the settings page, once saved. */
  emailNotifications?: boolean;
  pushNotifications?: boolean;
  soundEnabled?: boolean;
  theme?: "light" | "dark" | "system";
  fontSize?: "small" | "medium" | "large";
  enableShortcuts?: boolean;
}

export interface ToolSettings {
  webSearch?: boolean;
  addAReasoningStep?: boolean;
  getWeather?: boolean;
  calculate?: boolean;
  fetch?: boolean;
  plugins?: boolean;
  artifact?: boolean;
}

export interface ChatRecord {
  id: string;
  userId: string;
  name: string;
  vectorId: string[];
  toolSettings?: ToolSettings;
  color: number;
  modelId?: string;
  personality: string;
  loved: boolean;
  createdAt: Date;
  updatedAt: Date;
}

/** A stored message: the fields the client sent or the answer stream produced. */
export type StoredMessage = Record<string, unknown> & { id: string; role: string; createdAt: Date };

export interface EditorRecord {
  id: string;
  userId: string;
  name: string;
  data: string;
  templateContent: string;
  modelId?: string;
  loved: boolean;
  createdAt: Date;
  updatedAt: Date;
}

export interface VectorRecord {
  id: string;
  userId: string;
  name: string;
  desc: string | null;
  bio: string;
  image: string;
  imageLink: string;
  topK: number | null;
  folder: string;
  embedding: string;
  strategy: string;
  resume: string;
  sst: boolean;
  intent: boolean;
  isTemporary: boolean;
  graphrag: { status: string; summary: GraphSummary | null };
  createdAt: Date;
  updatedAt: Date;
}

export interface GraphSummary {
  summary_text: string;
  stats: { entity_type_counts: Record<string, number>; relationship_count: number };
  top_entities: { name: string; type: string; mentions: number }[];
  generated_at: Date;
}

export interface FolderEntry {
  id: string;
  vectorId: string;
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
}

export interface Section {
  id: string;
  documentTemplateId: string;
  position: number;
  modelId: null;
  name: string;
  top: boolean;
  time: Date | string | number;
  maxCaracter: number;
  prompt: string;
  argumentation: { id: string; time: string; name: string }[];
  integration: { id: string; time: string; name: string }[];
}

export interface TemplateRecord {
  id: string;
  userId: string;
  name: string;
  desc: string;
  bio: string;
  image: string;
  imageLink: string;
  shared: boolean;
  chunkLenght?: number;
  topK?: number;
  ridondanza?: number;
  filter?: unknown;
  sectionGroups: Section[];
  DocumentTemplateOnVector: { id: string; static: boolean; Vector: { id: string; desc: string } }[];
  createdAt: Date;
  updatedAt: Date;
}

export interface InvocationFile {
  id: string;
  fileRef: string;
  fileId: string;
  vectorId: string;
  file: { name: string; status: string };
}

export interface InvocationRecord {
  id: string;
  userId: string;
  docTemplateId: string;
  name: string;
  response: { id: string; response: string }[];
  argumentation: { id: string; checked: boolean }[];
  files: InvocationFile[];
  /** Sections written by an unfinished generation (section id → HTML): a new request resumes after them. */
  written?: Record<string, string>;
  /** Sections that have already failed once (a section named with "fail" fails only the first time). */
  failedSections?: string[];
  createdAt: Date;
  updatedAt: Date;
}

export interface InstalledPlugin {
  id: string;
  userId: string;
  name: string;
  desc?: string;
  enabled: boolean;
  type: string;
  containerStatus?: string;
  mcpConfig: { type: string; serverName: string; configSchema: Record<string, unknown> };
  metadata: Record<string, unknown>;
}

export interface RegistryPlugin {
  id: string;
  name: string;
  description: string;
  author: string;
  icon: string;
  tags: string[];
  downloads: number;
  size: number;
  featured: boolean;
  configSchema: Record<string, unknown>;
}

export interface Permission {
  itemId: string;
  table: string;
  userId: string;
  editor: boolean;
  owner: boolean;
}

export interface ArtifactState {
  chatId: string;
  invocationId: string;
  clientId: string;
  editorId: string | null;
  lastToolCall: { name: string } | null;
  isCompleted: boolean;
  currentSection: string;
  completedSections: string[];
  taskId: string;
  status: string;
  viewed: boolean;
}

/** A file still being processed: kept with the state so a restarted appliance takes it up again. */
export interface FileTaskRecord {
  entryId: string;
  taskId: string;
  clientId?: string;
  fileId: string;
  pages: number;
  fails: boolean;
}

export interface State {
  users: User[];
  chats: ChatRecord[];
  messages: Record<string, StoredMessage[]>;
  editors: EditorRecord[];
  vectors: VectorRecord[];
  entries: FolderEntry[];
  templates: TemplateRecord[];
  invocations: InvocationRecord[];
  plugins: InstalledPlugin[];
  registry: { docker: RegistryPlugin[]; our: RegistryPlugin[] };
  pluginConfigs: Record<string, Record<string, unknown>>;
  toolSettings: Record<string, ToolSettings>;
  permissions: Permission[];
  artifacts: ArtifactState[];
  fileTasks: FileTaskRecord[];
}
