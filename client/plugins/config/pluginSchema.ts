// Which configuration schema an installed plugin's settings dialog uses.
import { findCatalogueEntry, type CatalogueServers } from "../catalogue/mcpCatalogue";
import { isObject, type InstalledPlugin, type Json, type RegistryPlugin } from "../model/records";

export const KELVO_NAME = "KELVO Ticketing";

/** Settings of the ticketing plugin, whose packages ship without a schema. */
const kelvoSchema: Json = {
  KELVO_API_URL: { type: "string", description: "Base URL for the KELVO API", required: false, default: "Kelvo Url" },
  KELVO_API_KEY: { type: "string", description: "Your API key for authentication (required for protected endpoints)", required: true },
};

const hasEntries = (schema: unknown): schema is Json => isObject(schema) && Object.keys(schema).length > 0;

/** The plugin's entry in the maker's registry, else in the public one. */
export function registryEntryOf(
  plugin: InstalledPlugin,
  ourRegistry: readonly RegistryPlugin[],
  publicRegistry: readonly RegistryPlugin[],
): RegistryPlugin | undefined {
  const id = plugin.details.registryId ?? plugin.mcpConfig.serverName;
  if (!id) return undefined;
  return ourRegistry.find((entry) => entry.id === id) ?? publicRegistry.find((entry) => entry.id === id);
}

/** The plugin's own schema: manifest, metadata, registry entry, server configuration (first with entries). */
export function ownSchema(plugin: InstalledPlugin, registryEntry: RegistryPlugin | undefined): Json {
  const candidates = [plugin.manifestSchema, plugin.metadata?.configSchema, registryEntry?.configSchema, plugin.mcpConfig.configSchema];
  const found = candidates.find(hasEntries);
  if (found) return found;
  return plugin.name === KELVO_NAME ? kelvoSchema : {};
}

/** The form's schema: the plugin's own, else the catalogue entry matching the plugin. */
export function formSchema(own: Json, catalogue: CatalogueServers, plugin: InstalledPlugin): { schema: Json; fromCatalogue: boolean } {
  if (hasEntries(own)) return { schema: own, fromCatalogue: false };
  const config = findCatalogueEntry(catalogue, plugin.mcpConfig.serverName, plugin.name)?.config;
  return isObject(config) ? { schema: config, fromCatalogue: true } : { schema: {}, fromCatalogue: false };
}

/** The registry id an update asks for. */
export function updateRegistryId(plugin: InstalledPlugin): string | undefined {
  return plugin.details.registryId ?? (plugin.name === KELVO_NAME ? "kelvo-ticketing" : undefined);
}
