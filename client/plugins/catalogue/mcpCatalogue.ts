// The catalogue of well-known MCP servers ("/mcp-configs.json" among the client's files): forms for
// installed plugins whose own metadata carries no configuration schema.
import { isObject, type Json } from "../model/records";

export type CatalogueServers = Record<string, Json>;

/** The `servers` object of the file's JSON (empty when absent or not an object). */
export function readCatalogue(json: unknown): CatalogueServers {
  const servers = isObject(json) ? json.servers : undefined;
  if (!isObject(servers)) return {};
  return Object.fromEntries(Object.entries(servers).filter((entry): entry is [string, Json] => isObject(entry[1])));
}

let loading: Promise<CatalogueServers> | null = null;

/** Reads the file once; a failure is logged, counts as an empty catalogue, and the next call tries again. */
export function loadCatalogue(fetchFile: typeof fetch = fetch): Promise<CatalogueServers> {
  loading ??= fetchFile("/mcp-configs.json")
    .then(async (response) => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return readCatalogue(await response.json());
    })
    .catch((error: unknown) => {
      console.error("Failed to load MCP configs:", error);
      loading = null;
      return {};
    });
  return loading;
}

const MCP_PREFIX = /^mcp\//;

/**
 * The catalogue entry for an installed plugin: the key equal to its server name, else equal to the
 * name without a leading "mcp/", else the first key (in file order) contained in the plugin's name
 * in lower case or containing it.
 */
export function findCatalogueEntry(servers: CatalogueServers, serverName: string | undefined, pluginName: string): Json | undefined {
  const has = (key: string) => Object.hasOwn(servers, key);
  if (serverName && has(serverName)) return servers[serverName];
  const bare = serverName?.replace(MCP_PREFIX, "");
  if (bare && has(bare)) return servers[bare];
  const name = pluginName.toLowerCase();
  if (!name) return undefined;
  const key = Object.keys(servers).find((candidate) => name.includes(candidate) || candidate.includes(name));
  return key === undefined ? undefined : servers[key];
}
