import type { RegistryPlugin } from "./types.ts";

/** Entries the demo and the tests rely on, followed by generated ones so the lists page and search. */
const topics = [
  ["Calendar", "Agenda e appuntamenti"], ["Notes", "Appunti condivisi"], ["Translate", "Traduzioni tra lingue"],
  ["Weather", "Previsioni e allerte"], ["Finance", "Quotazioni e cambi"], ["Maps", "Indirizzi e percorsi"],
  ["Tickets", "Richieste di assistenza"], ["CRM", "Clienti e contatti"], ["Invoices", "Fatture elettroniche"],
  ["Wiki", "Pagine della conoscenza aziendale"], ["Tasks", "Attività e scadenze"], ["Forms", "Moduli e risposte"],
  ["Images", "Elaborazione di immagini"], ["Logs", "Ricerca nei log"], ["Backup", "Copie di sicurezza"],
  ["Metrics", "Grafici e indicatori"], ["Survey", "Sondaggi"], ["Inventory", "Magazzino e scorte"],
  ["Payroll", "Buste paga"], ["Travel", "Viaggi e trasferte"],
] as const;
const kinds = ["Connector", "Toolkit", "Bridge"] as const;

export function generatedRegistry(prefix: string, count: number, author: string): RegistryPlugin[] {
  return Array.from({ length: count }, (_, i) => {
    const [topic, description] = topics[i % topics.length];
    const kind = kinds[Math.floor(i / topics.length) % kinds.length];
    const round = Math.floor(i / (topics.length * kinds.length));
    const name = `${topic} ${kind}${round ? ` ${round + 1}` : ""}`;
    return {
      id: `${prefix}/${name.toLowerCase().replaceAll(" ", "-")}`,
      name,
      description: `${description} (${kind.toLowerCase()})`,
      author,
      icon: "🧩",
      tags: [topic.toLowerCase(), kind.toLowerCase()],
      downloads: (i * 7919) % 50_000,
      size: 2_000_000 + ((i * 104_729) % 90_000_000),
      featured: i % 11 === 0,
      configSchema: i % 3 === 0 ? { [`${topic.toUpperCase()}_API_KEY`]: { type: "password", description: `${topic} API key`, required: true } } : {},
    };
  });
}
