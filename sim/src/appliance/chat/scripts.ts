import { seedIds } from "../../state/seed.ts";
import { Answer } from "./answer.ts";
import { entryPath } from "../../state/paths.ts";

export type ToolSwitch = "web" | "reasoning" | "weather" | "calcolo" | "fetch" | "plugins" | "artifact";

export interface Turn {
  text: string;
  chatId: string;
  /** Collections for this turn, chat-level ones first. */
  vector: string[];
  /** Starts an artifact's background generation; answers its ids. */
  startArtifact: (title: string) => { taskId: string; invocationId: string; clientId: string };
}

interface Script {
  name: string;
  /** Any of these (lower case) in the user's text picks the script; the first script that matches wins. */
  triggers: string[];
  tool?: ToolSwitch;
  build: (a: Answer, turn: Turn) => void;
}

const weather = {
  current: { time: "2026-01-12T10:00", temperature_2m: 11.3 },
  current_units: { temperature_2m: "°C" },
  hourly: {
    time: Array.from({ length: 6 }, (_, i) => `2026-01-12T${String(10 + i).padStart(2, "0")}:00`),
    temperature_2m: [11.3, 12.0, 12.8, 13.1, 12.6, 11.9],
  },
  hourly_units: { temperature_2m: "°C" },
  daily: { sunrise: ["2026-01-12T07:36"], sunset: ["2026-01-12T16:59"] },
};

const collectionOf = (turn: Turn) => turn.vector[0] ?? seedIds.vectorManuals;

const scripts: Script[] = [
  {
    name: "every frame",
    triggers: ["tutti i frame", "all frames"],
    build: (a) => {
      a.startStep().reasoning("Valuto la richiesta", " passo per passo.").signature("sig-demo").redacted("cmVkYWN0ZWQ=").reasoning("Riprendo.");
      const id = a.streamedTool("calculate", { expression: "6 * 7" }, ['{"expression":"6 *', ' 7"}']);
      a.result(id, 42).finishStep();
      a.startStep().source("https://example.com/fonte", "Fonte di esempio").file("text/plain", "aGVsbG8=")
        .annotate({ kind: "demo" }).data({ progress: 1 }).text("Il risultato è ", "**42**.").finishStep("stop").finish();
    },
  },
  {
    name: "error frame",
    triggers: ["errore", "error frame"],
    build: (a) => { a.startStep().text("Sto elaborando la risposta").error("Il modello non è disponibile in questo momento"); },
  },
  {
    name: "malformed frame",
    triggers: ["malformato", "malformed"],
    build: (a) => { a.startStep().text("Questa risposta si rompe").malformed().text(" qui."); },
  },
  {
    name: "dropped connection",
    triggers: ["interrompi", "drop"],
    build: (a) => { a.startStep().text("La connessione cade ").pause(200).text("a metà ").drop(); },
  },
  {
    name: "slow answer",
    triggers: ["lento", "slow"],
    build: (a) => {
      a.startStep();
      for (const word of "Questa risposta arriva piano , una parola alla volta .".split(" ")) a.pause(400).text(`${word} `);
      a.finishStep("stop").finish();
    },
  },
  {
    name: "long answer",
    triggers: ["lungo", "long"],
    build: (a) => {
      a.startStep().text("# Una risposta lunga\n\n");
      for (let i = 1; i <= 60; i++) a.text(`${i}. Paragrafo numero ${i}: `, "testo di riempimento per provare lo scorrimento della lista.\n\n");
      a.finishStep("stop").finish();
    },
  },
  {
    name: "continued step",
    triggers: ["continua", "continued"],
    build: (a) => { a.startStep().text("Prima parte, ").finishStep("stop", true).startStep().text("seconda parte nello stesso blocco.").finishStep("stop").finish(); },
  },
  {
    name: "weather",
    triggers: ["meteo", "weather", "tempo fa"],
    tool: "weather",
    build: (a) => {
      a.startStep().tool("getWeather", { latitude: 41.9, longitude: 12.5 }, weather).finishStep();
      a.startStep().text("A Roma ci sono **11,3 °C**, con un massimo di 13,1 °C nel primo pomeriggio.").finishStep("stop").finish();
    },
  },
  {
    name: "web search",
    triggers: ["cerca sul web", "web search", "ricerca web"],
    tool: "web",
    build: (a) => {
      const hits = [
        { url: "https://example.com/articolo", title: "Articolo di esempio", content: "Un articolo." },
        { url: "https://example.org/guida", title: "Guida", content: "Una guida." },
      ];
      a.startStep().tool("webSearch", { query: "notizie" }, JSON.stringify(hits)).finishStep();
      a.startStep().source(hits[0].url, hits[0].title).text("Ho trovato due risultati pertinenti.").finishStep("stop").finish();
    },
  },
  {
    name: "fetch",
    triggers: ["leggi la pagina", "fetch"],
    tool: "fetch",
    build: (a) => {
      const page = { success: true, url: "https://example.com", title: "Example Domain", metadata: { description: "Dominio di esempio" } };
      a.startStep().tool("fetch", { url: page.url }, JSON.stringify(page)).finishStep();
      a.startStep().text("La pagina è il dominio di esempio.").finishStep("stop").finish();
    },
  },
  {
    name: "calculate",
    triggers: ["calcola", "calculate"],
    tool: "calcolo",
    build: (a) => {
      a.startStep();
      const id = a.streamedTool("calculate", { expression: "(12 + 30) * 2" }, ['{"expression":"(12 + ', '30) * 2"}']);
      a.result(id, 84).finishStep();
      a.startStep().text("Il risultato è **84**.").finishStep("stop").finish();
    },
  },
  {
    name: "reasoning",
    triggers: ["ragiona", "reason"],
    tool: "reasoning",
    build: (a) => {
      a.startStep().reasoning("Scompongo il problema", " in due passi.").signature("sig-1");
      a.tool("addAReasoningStep", { title: "Primo passo", content: "Raccolgo i **dati**." }, { ok: true });
      a.tool("addAReasoningStep", { title: "Secondo passo", content: "Traggo la *conclusione*." }, { ok: true }).finishStep();
      a.startStep().redacted("c2VncmV0bw==").reasoning("Verifico.").text("Dopo due passi di ragionamento: la risposta è sì.").finishStep("stop").finish();
    },
  },
  {
    name: "artifact",
    triggers: ["artifact", "crea un documento", "genera un documento"],
    tool: "artifact",
    build: (a, turn) => {
      const title = "Documento generato";
      const ids = turn.startArtifact(title);
      a.startStep().tool("createArtifact", { title, description: turn.text }, { success: true, documentTitle: title, ...ids }).finishStep();
      a.startStep().text("Sto generando il documento: puoi seguirne l'avanzamento qui sopra.").finishStep("stop").finish();
    },
  },
  {
    name: "document search",
    triggers: ["nei documenti", "document search"],
    build: (a, turn) => {
      const collection = collectionOf(turn);
      const citation = [`/files${entryPath(collection, ["installazione.pdf"])}`, "https://example.com/manuale.pdf"];
      a.startStep().tool(`documentSearch${collection}`, { query: turn.text }, JSON.stringify({ citation })).finishStep();
      a.startStep().text("Secondo i documenti, l'installazione richiede tre passi.").finishStep("stop").finish();
    },
  },
  {
    name: "knowledge graph",
    triggers: ["grafo", "knowledge graph"],
    build: (a, turn) => {
      const collection = collectionOf(turn);
      const graph = {
        entities: [
          { name: "Demo S.r.l.", type: "organization", description: "Produttore", score: 0.92 },
          { name: "Milano", type: "location", score: 0.4 },
        ],
        relationships: [{ source: "Demo S.r.l.", type: "HA_SEDE_A", target: "Milano" }],
        text_chunks: [{ text: "Demo S.r.l. ha sede a Milano." }],
      };
      a.startStep().tool(`knowledgeGraphSearch${collection}`, { query: turn.text }, JSON.stringify(graph)).finishStep();
      a.startStep().text("Demo S.r.l. ha sede a Milano.").finishStep("stop").finish();
    },
  },
  {
    name: "mail plugin",
    triggers: ["email", "mail"],
    tool: "plugins",
    build: (a) => {
      a.startStep().tool("gmail_send_email", { to: "bruno@example.com", subject: "Riunione di lunedì", body: "Ciao Bruno, confermi?" },
        { type: "confirmation_required", message: "Confermi l'invio dell'email a bruno@example.com?" }).finishStep();
      a.startStep().text("Ho preparato l'email: conferma per inviarla.").finishStep("stop").finish();
    },
  },
  {
    name: "plugin",
    triggers: ["plugin", "github"],
    tool: "plugins",
    build: (a) => {
      a.startStep().tool("github_search_repositories", { query: "veltrium" }, JSON.stringify({ total_count: 1, items: [{ full_name: "demo/veltrium", stars: 12 }] }));
      a.tool("github_get_issue", { repo: "demo/veltrium", number: 999 }, { error: "Issue not found" }).finishStep();
      a.startStep().text("Ho trovato un repository; l'issue richiesta non esiste.").finishStep("stop").finish();
    },
  },
  {
    name: "generated file",
    triggers: ["immagine", "image"],
    build: (a) => {
      a.startStep().file("image/svg+xml", Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>').toString("base64"))
        .annotate({ generated: "image" }).text("Ecco l'immagine generata.").finishStep("stop").finish();
    },
  },
];

const toolNames: Record<ToolSwitch, string> = {
  web: "ricerca web", reasoning: "ragionamento", weather: "meteo", calcolo: "calcolatrice", fetch: "recupero URL", plugins: "plugin", artifact: "artifact",
};

function plain(a: Answer, text: string): void {
  const words = text.split(/(?<= )/);
  a.startStep().text(...words).finishStep("stop").finish();
}

/** The scripted answer for the user's text, honouring the turn's tool switches. */
export function answerFor(turn: Turn, enabled: Partial<Record<ToolSwitch, boolean>>): Answer {
  const lower = turn.text.toLowerCase();
  const script = scripts.find((s) => s.triggers.some((t) => lower.includes(t)));
  const answer = new Answer();
  if (!script) {
    plain(answer, `Hai scritto: "${turn.text}". Sono il simulatore dell'appliance: prova con "meteo", "calcola", "ragiona" o "artifact".`);
  } else if (script.tool && enabled[script.tool] === false) {
    plain(answer, `Lo strumento ${toolNames[script.tool]} è disattivato per questa chat.`);
  } else {
    script.build(answer, turn);
  }
  return answer;
}
