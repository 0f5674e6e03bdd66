import { generatedRegistry } from "./registrySeed.ts";
import type { FolderEntry, Section, State, StoredMessage, User } from "./types.ts";
import { entryPath } from "./paths.ts";

/** Fixed ids of the demo data, so tests and documentation can name them. */
export const seedIds = {
  ada: "65a000000000000000000001",
  bruno: "65a000000000000000000002",
  chiara: "65a000000000000000000003",
  dario: "65a000000000000000000004",
  chatWeather: "65b000000000000000000001",
  chatReport: "65b000000000000000000002",
  editorNotes: "65c000000000000000000001",
  editorReport: "65c000000000000000000002",
  vectorManuals: "65d000000000000000000001",
  vectorContracts: "65d000000000000000000002",
  template: "65e000000000000000000001",
  invocation: "65f000000000000000000001",
  pluginGithub: "660000000000000000000001",
  pluginGmail: "660000000000000000000002",
} as const;

const day = 24 * 3600 * 1000;
const base = Date.UTC(2026, 0, 12, 9, 0, 0);
const at = (days: number) => new Date(base + days * day);

function user(id: string, name: string, email: string, extra: Partial<User> = {}): User {
  return {
    id, name, email,
    image: "",
    boxAdress: "",
    company: null,
    language: "it",
    shared: false,
    experimental: false,
    createdAt: at(-100),
    ...extra,
  };
}

function entry(vectorId: string, name: string, status: string, phases: Partial<FolderEntry> = {}, parent: string[] = []): FolderEntry {
  const id = `${vectorId.slice(0, 20)}${(Math.abs(hash(name)) % 0xffff).toString(16).padStart(4, "0")}`;
  return {
    id,
    vectorId,
    name,
    absolutePath: entryPath(vectorId, [...parent, name]),
    sizeMB: 1.25,
    isDir: false,
    fileCount: 0,
    status,
    colpaliStatus: "none",
    graphragStatus: "none",
    colpaliProgress: 0,
    graphragProgress: 0,
    parentSegments: parent,
    images: [],
    ...phases,
  };
}

function hash(text: string): number {
  let h = 0;
  for (const ch of text) h = (h * 31 + ch.charCodeAt(0)) | 0;
  return h;
}

const weatherResult = {
  current: { time: "2026-01-12T10:00", temperature_2m: 8.4 },
  current_units: { temperature_2m: "°C" },
  hourly: { time: ["2026-01-12T10:00", "2026-01-12T11:00", "2026-01-12T12:00"], temperature_2m: [8.4, 9.1, 10.2] },
  hourly_units: { temperature_2m: "°C" },
  daily: { sunrise: ["2026-01-12T07:37"], sunset: ["2026-01-12T16:58"] },
};

function seedMessages(): Record<string, StoredMessage[]> {
  return {
    [seedIds.chatWeather]: [
      {
        id: "seedUserMsg00001", role: "user", createdAt: at(-2), content: "Che tempo fa a Roma?",
        parts: [{ type: "text", text: "Che tempo fa a Roma?" }],
      },
      {
        id: "seedAsstMsg00001", role: "assistant", createdAt: at(-2),
        content: "A Roma ci sono 8,4 °C, in salita fino a 10 °C a mezzogiorno.",
        reasoning: "L'utente chiede il meteo: uso lo strumento getWeather.",
        toolInvocations: [{ state: "result", step: 0, toolCallId: "call_seed_weather", toolName: "getWeather", args: { city: "Roma" }, result: weatherResult }],
      },
    ],
    [seedIds.chatReport]: [
      {
        id: "seedUserMsg00002", role: "user", createdAt: at(-1), content: "Riassumi il manuale allegato",
        parts: [{ type: "text", text: "Riassumi il manuale allegato" }],
        experimental_attachments: [
          { name: "manuale.pdf", contentType: "application/pdf", url: "/files/uploads/seed/manuale.pdf" },
          { name: "Manuali", contentType: "application/x-vector-context", url: `vector://${seedIds.vectorManuals}` },
        ],
      },
      {
        id: "seedAsstMsg00002", role: "assistant", createdAt: at(-1),
        content: "Il manuale descrive l'installazione in **tre passi**: montaggio, collegamento e configurazione.",
        parts: [
          { type: "step-start" },
          { type: "reasoning", reasoning: "Cerco nel knowledge base indicato.", details: [{ type: "text", text: "Cerco nel knowledge base indicato." }] },
          {
            type: "tool-invocation",
            toolInvocation: {
              state: "result", step: 0, toolCallId: "call_seed_docs", toolName: `documentSearch${seedIds.vectorManuals}`, args: { query: "installazione" },
              result: JSON.stringify({ citation: [`/files${entryPath(seedIds.vectorManuals, ["installazione.pdf"])}`] }),
            },
          },
          { type: "step-start" },
          { type: "text", text: "Il manuale descrive l'installazione in **tre passi**: montaggio, collegamento e configurazione." },
        ],
      },
    ],
  };
}

function seedSections(): Section[] {
  const t = seedIds.template;
  return [
    {
      id: "65e100000000000000000001", documentTemplateId: t, position: 0, modelId: null, name: "Relazione trimestrale", top: true,
      time: at(-10), maxCaracter: 1000, prompt: "", argumentation: [], integration: [],
    },
    {
      id: "65e100000000000000000002", documentTemplateId: t, position: 1, modelId: null, name: "Sintesi", top: false,
      time: at(-9), maxCaracter: 1500,
      prompt: JSON.stringify({
        type: "doc",
        content: [{ type: "paragraph", content: [
          { type: "text", text: "Riassumi i risultati del trimestre per " },
          { type: "mention", attrs: { id: "65e200000000000000000001", label: "Cliente", mentionSuggestionChar: "@" } },
        ] }],
      }),
      argumentation: [{ id: "65e300000000000000000001", time: at(-9).toISOString(), name: "Fatturato" }],
      integration: [{ id: "65e200000000000000000001", time: at(-9).toISOString(), name: "Cliente" }],
    },
    {
      id: "65e100000000000000000003", documentTemplateId: t, position: 2, modelId: null, name: "Prossimi passi", top: false,
      time: at(-8), maxCaracter: 1000, prompt: "", argumentation: [], integration: [],
    },
  ];
}

const githubSchema = { GITHUB_TOKEN: { type: "password", description: "Personal access token", required: true } };
const gmailSchema = { GMAIL_ADDRESS: { type: "string", description: "Mailbox address", required: true }, MAX_RESULTS: { type: "number", description: "Messages per search", required: false, default: 10 } };

export function seedState(): State {
  const ada = seedIds.ada;
  const manuals = seedIds.vectorManuals;
  return {
    users: [
      user(ada, "Ada Demo", "ada@example.com", { company: { name: "Demo S.r.l.", boxAdress: "" }, language: "" }),
      user(seedIds.bruno, "Bruno Rossi", "bruno@example.com"),
      user(seedIds.chiara, "Chiara Bianchi", "chiara@example.com"),
      user(seedIds.dario, "Dario Verdi", "dario@example.com", { language: "en" }),
    ],
    chats: [
      { id: seedIds.chatWeather, userId: ada, name: "Meteo a Roma", vectorId: [], color: 0, personality: "", loved: true, createdAt: at(-2), updatedAt: at(-2) },
      {
        id: seedIds.chatReport, userId: ada, name: "Riassunto del manuale", vectorId: [manuals], color: 2, personality: "Rispondi in modo conciso.",
        toolSettings: { webSearch: true, addAReasoningStep: true, getWeather: false, calculate: true, fetch: true, plugins: false, artifact: true },
        loved: false, createdAt: at(-1), updatedAt: at(-1),
      },
    ],
    messages: seedMessages(),
    editors: [
      { id: seedIds.editorNotes, userId: ada, name: "Appunti riunione", data: "<h1>Appunti</h1><p>Punti discussi durante la riunione.</p>", templateContent: "", loved: false, createdAt: at(-5), updatedAt: at(-3) },
      { id: seedIds.editorReport, userId: ada, name: "Bozza relazione", data: "", templateContent: "# Relazione\n\nTesto in **Markdown** da convertire.", loved: true, createdAt: at(-4), updatedAt: at(-4) },
    ],
    vectors: [
      {
        id: manuals, userId: ada, name: "Manuali", desc: "Manuali di installazione", bio: "Documentazione tecnica dei prodotti", image: "", imageLink: "",
        topK: 6, folder: "", embedding: "V3B", strategy: "DOCUMENT", resume: "NONE", sst: true, intent: false, isTemporary: false,
        graphrag: {
          status: "completed",
          summary: {
            summary_text: "La raccolta contiene **manuali tecnici** di installazione.",
            stats: { entity_type_counts: { person: 2, organization: 3, location: 1 }, relationship_count: 9 },
            top_entities: [{ name: "Demo S.r.l.", type: "organization", mentions: 12 }, { name: "Milano", type: "location", mentions: 4 }],
            generated_at: at(-3),
          },
        },
        createdAt: at(-30), updatedAt: at(-3),
      },
      {
        id: seedIds.vectorContracts, userId: ada, name: "Contratti", desc: null, bio: "", image: "", imageLink: "",
        topK: null, folder: "", embedding: "V2", strategy: "CHUNK", resume: "MEDIUM", sst: false, intent: false, isTemporary: false,
        graphrag: { status: "none", summary: null }, createdAt: at(-20), updatedAt: at(-20),
      },
    ],
    entries: [
      { ...entry(manuals, "archivio", "completed"), isDir: true, fileCount: 2, sizeMB: 3.5 },
      entry(manuals, "installazione.pdf", "completed", { colpaliStatus: "completed", colpaliProgress: 100, graphragStatus: "completed", graphragProgress: 100 }),
      entry(manuals, "manutenzione.docx", "processing", { colpaliStatus: "in_progress", colpaliProgress: 45 }),
      entry(manuals, "schema.png", "graphrag_processing", { colpaliStatus: "completed", colpaliProgress: 100, graphragStatus: "in_progress", graphragProgress: 85 }),
      entry(manuals, "listino.xlsx", "pending", { colpaliStatus: "pending", graphragStatus: "pending" }),
      entry(manuals, "guasto.pdf", "failed", { colpaliStatus: "failed" }),
      entry(manuals, "bozza.txt", "uploading"),
      entry(manuals, "vecchio.pdf", "DONE"),
      entry(manuals, "catalogo.pdf", "in_progress", { colpaliStatus: "in_progress", colpaliProgress: 25 }),
      entry(manuals, "foto.jpg", "colpali_processing", { colpaliStatus: "in_progress", colpaliProgress: 60 }),
      entry(manuals, "scheda.pptx", "graphrag_queued", { colpaliStatus: "completed", colpaliProgress: 100, graphragStatus: "pending" }),
      entry(manuals, "note.html", "graphrag_error", { colpaliStatus: "completed", colpaliProgress: 100, graphragStatus: "failed" }),
      entry(manuals, "offerta.doc", "docling_processing", { colpaliStatus: "in_progress", colpaliProgress: 95 }),
      entry(manuals, "2019.pdf", "completed", { colpaliStatus: "completed", colpaliProgress: 100 }, ["archivio"]),
      entry(manuals, "2020.pdf", "error", { colpaliStatus: "failed" }, ["archivio"]),
    ],
    templates: [
      {
        id: seedIds.template, userId: ada, name: "Relazione trimestrale", desc: "Relazione per i clienti ogni trimestre", bio: "", image: "", imageLink: "",
        shared: false, sectionGroups: seedSections(),
        DocumentTemplateOnVector: [
          { id: "65e400000000000000000001", static: false, Vector: { id: manuals, desc: "Dati del trimestre" } },
          { id: "65e400000000000000000002", static: true, Vector: { id: seedIds.vectorContracts, desc: "Contratti" } },
        ],
        createdAt: at(-10), updatedAt: at(-8),
      },
    ],
    invocations: [
      {
        id: seedIds.invocation, userId: ada, docTemplateId: seedIds.template, name: "Relazione Q4",
        response: [{ id: "65e200000000000000000001", response: "Demo S.r.l." }],
        argumentation: [{ id: "65e300000000000000000001", checked: true }],
        files: [], createdAt: at(-6), updatedAt: at(-6),
      },
    ],
    plugins: [
      {
        id: seedIds.pluginGithub, userId: ada, name: "GitHub", desc: "Repository e issue", enabled: true, type: "mcp-plugin", containerStatus: "running",
        mcpConfig: { type: "docker", serverName: "mcp/github", configSchema: githubSchema },
        metadata: { registryId: "mcp/github", category: "development", icon: "🐙", author: "Demo", version: "1.2.0", description: "Repository e issue", tags: ["git"], features: ["search_repos"], configSchema: githubSchema },
      },
      {
        id: seedIds.pluginGmail, userId: ada, name: "Gmail", desc: "Posta elettronica", enabled: false, type: "mcp-plugin", containerStatus: "stopped",
        mcpConfig: { type: "docker", serverName: "gmail", configSchema: gmailSchema },
        metadata: { registryId: "mcp/gmail", category: "productivity", icon: "✉️", author: "Demo", version: "0.9.1", description: "Invia e cerca email", tags: ["email"], configSchema: gmailSchema },
      },
    ],
    registry: {
      docker: [
        { id: "mcp/github", name: "GitHub", description: "Repository e issue", author: "Demo", icon: "🐙", tags: ["git"], downloads: 12000, size: 48_000_000, featured: true, configSchema: githubSchema },
        { id: "mcp/time", name: "Time", description: "Ora e fusi orari", author: "Demo", icon: "⏰", tags: ["utility"], downloads: 5400, size: 12_000_000, featured: false, configSchema: {} },
        { id: "mcp/postgres", name: "Postgres", description: "Interroga un database", author: "Demo", icon: "🐘", tags: ["database"], downloads: 8000, size: 60_000_000, featured: false, configSchema: { DATABASE_URL: { type: "string", description: "Connection string", required: true } } },
        // No schema of its own: its settings form comes from the client's catalogue ("slack").
        { id: "mcp/slack", name: "Slack", description: "Messaggi nei canali", author: "Demo", icon: "💬", tags: ["chat"], downloads: 3100, size: 524_288, featured: false, configSchema: {} },
        // Its container exits soon after it starts.
        { id: "mcp/crashing-demo", name: "Crashing Demo", description: "Un container che si ferma da solo", author: "Demo", icon: "💥", tags: ["test"], downloads: 0, size: 3_145_728, featured: false, configSchema: {} },
        ...generatedRegistry("mcp", 57, "Community"),
      ],
      our: [
        { id: "mcp/gmail", name: "Gmail", description: "Invia e cerca email", author: "Demo", icon: "✉️", tags: ["email"], downloads: 900, size: 30_000_000, featured: true, configSchema: gmailSchema },
        ...generatedRegistry("sorvane", 24, "Sorvane"),
      ],
    },
    pluginConfigs: { [seedIds.pluginGithub]: { GITHUB_TOKEN: "demo-token", CUSTOM_ENV_0: { key: "LOG_LEVEL", value: "info" } } },
    toolSettings: { [ada]: { addAReasoningStep: false } },
    permissions: [
      { itemId: manuals, table: "vector", userId: ada, editor: false, owner: true },
      { itemId: manuals, table: "vector", userId: seedIds.bruno, editor: true, owner: false },
      { itemId: manuals, table: "vector", userId: seedIds.chiara, editor: true, owner: true },
      { itemId: seedIds.vectorContracts, table: "vector", userId: ada, editor: false, owner: true },
      { itemId: seedIds.template, table: "documentTemplate", userId: ada, editor: false, owner: true },
    ],
    artifacts: [],
    fileTasks: [],
  };
}
