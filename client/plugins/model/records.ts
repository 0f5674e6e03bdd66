// Installed and registry plugins as the page reads them. The appliance's answers are untrusted:
// every field is checked for its kind, and what does not fit is left out.

export type Json = { [key: string]: unknown };

export const isObject = (value: unknown): value is Json => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);
const texts = (value: unknown): string[] | undefined =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : undefined;
const count = (value: unknown): number | undefined => (typeof value === "number" && Number.isFinite(value) ? value : undefined);
const object = (value: unknown): Json | undefined => (isObject(value) ? value : undefined);

export type ContainerStatus = "running" | "stopped" | "not_found" | "not_applicable";

export interface Requirements {
  minMemory?: string;
  minCpu?: string;
  capabilities?: string[];
}

/** The descriptive fields of a plugin, from its manifest where it has one, else from its metadata. */
export interface PluginDetails {
  registryId?: string;
  category?: string;
  icon?: string;
  author?: string;
  version?: string;
  description?: string;
  homepage?: string;
  configSchema?: Json;
  dockerImage?: string;
  entrypoint?: string;
  tags?: string[];
  requirements?: Requirements;
  features?: string[];
  documentationUrl?: string;
}

export interface InstalledPlugin {
  id: string;
  name: string;
  desc?: string;
  description?: string;
  icon?: string;
  enabled: boolean;
  type: string;
  containerStatus?: string;
  mcpConfig: { type?: string; serverName?: string; configSchema?: Json };
  /** The metadata as received, for the debug view. */
  metadata?: Json;
  /** Manifest fields first, then the flat metadata fields. */
  details: PluginDetails;
  /** The manifest's own configuration schema, kept apart: it outranks the metadata's. */
  manifestSchema?: Json;
}

export interface RegistryPlugin {
  id: string;
  name?: string;
  description?: string;
  author?: string;
  icon?: string;
  tags: string[];
  downloads?: number;
  size?: number;
  featured: boolean;
  configSchema?: Json;
  /** The entry as received: installing sends it back whole. */
  raw: Json;
}

function readRequirements(value: unknown): Requirements | undefined {
  const record = object(value);
  if (!record) return undefined;
  const asText = (v: unknown) => text(v) ?? (count(v) === undefined ? undefined : String(v));
  return { minMemory: asText(record.minMemory), minCpu: asText(record.minCpu), capabilities: texts(record.capabilities) };
}

function readDetails(source: Json): PluginDetails {
  return {
    registryId: text(source.registryId),
    category: text(source.category),
    icon: text(source.icon),
    author: text(source.author),
    version: text(source.version) ?? (count(source.version) === undefined ? undefined : String(source.version)),
    description: text(source.description),
    homepage: text(source.homepage),
    configSchema: object(source.configSchema),
    dockerImage: text(source.dockerImage),
    entrypoint: text(source.entrypoint),
    tags: texts(source.tags),
    requirements: readRequirements(source.requirements),
    features: texts(source.features),
    documentationUrl: text(source.documentationUrl),
  };
}

function preferFirst(first: PluginDetails, second: PluginDetails): PluginDetails {
  const merged: PluginDetails = { ...second };
  for (const [key, value] of Object.entries(first)) {
    if (value !== undefined) (merged as Record<string, unknown>)[key] = value;
  }
  return merged;
}

/** One element of `plugIn.getMCPPlugins`, or null when it has no id. */
export function readInstalledPlugin(value: unknown): InstalledPlugin | null {
  const record = object(value);
  const id = text(record?.id);
  if (!record || !id) return null;
  const metadata = object(record.metadata);
  const manifest = object(metadata?.manifest);
  const mcpConfig = object(record.mcpConfig) ?? {};
  return {
    id,
    name: text(record.name) ?? id,
    desc: text(record.desc),
    description: text(record.description),
    icon: text(record.icon),
    enabled: record.enabled === true,
    type: text(record.type) ?? "",
    containerStatus: text(record.containerStatus),
    mcpConfig: { type: text(mcpConfig.type), serverName: text(mcpConfig.serverName), configSchema: object(mcpConfig.configSchema) },
    metadata,
    details: preferFirst(manifest ? readDetails(manifest) : {}, metadata ? readDetails(metadata) : {}),
    manifestSchema: object(manifest?.configSchema),
  };
}

/** One element of a registry list, or null when it has no id. */
export function readRegistryPlugin(value: unknown): RegistryPlugin | null {
  const record = object(value);
  const id = text(record?.id);
  if (!record || !id) return null;
  return {
    id,
    name: text(record.name),
    description: text(record.description),
    author: text(record.author),
    icon: text(record.icon),
    tags: texts(record.tags) ?? [],
    downloads: count(record.downloads),
    size: count(record.size),
    featured: record.featured === true,
    configSchema: object(record.configSchema),
    raw: record,
  };
}

export function readList<T>(value: unknown, read: (item: unknown) => T | null): T[] {
  if (!Array.isArray(value)) return [];
  return value.map(read).filter((item): item is T => item !== null);
}

export const isDocker = (plugin: InstalledPlugin) => plugin.mcpConfig.type === "docker";
