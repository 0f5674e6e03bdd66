import { describe, expect, it } from "vitest";
import { readInstalledPlugin, readRegistryPlugin, type InstalledPlugin } from "../model/records";
import { formSchema, ownSchema, registryEntryOf, updateRegistryId } from "./pluginSchema";

const schema = (name: string) => ({ [name]: { type: "string" } });
const plugin = (fields: Record<string, unknown>): InstalledPlugin => readInstalledPlugin({ id: "p1", name: "Tool", ...fields })!;
const registry = (id: string, configSchema: object) => readRegistryPlugin({ id, configSchema })!;

describe("the settings dialog's schema", () => {
  it.each([
    ["the manifest first", { metadata: { manifest: { configSchema: schema("M") }, configSchema: schema("D") } }, "M"],
    ["then the metadata", { metadata: { manifest: { configSchema: {} }, configSchema: schema("D"), registryId: "r" } }, "D"],
    ["then the registry entry", { metadata: { configSchema: {}, registryId: "r" }, mcpConfig: { configSchema: schema("C") } }, "R"],
    ["then the server configuration", { mcpConfig: { serverName: "none", configSchema: schema("C") } }, "C"],
    ["the ticketing plugin's own settings", { name: "KELVO Ticketing" }, "KELVO_API_URL"],
  ])("%s", (_, fields, first) => {
    const p = plugin(fields);
    const entry = registryEntryOf(p, [], [registry("r", schema("R"))]);
    expect(Object.keys(ownSchema(p, entry))[0]).toBe(first);
  });

  it("looks for the registry entry in the maker's registry first, by registry id else server name", () => {
    const ours = registry("mcp/x", schema("OURS"));
    const pub = registry("mcp/x", schema("PUBLIC"));
    expect(registryEntryOf(plugin({ metadata: { registryId: "mcp/x" } }), [ours], [pub])).toBe(ours);
    expect(registryEntryOf(plugin({ mcpConfig: { serverName: "mcp/x" } }), [], [pub])).toBe(pub);
    expect(registryEntryOf(plugin({}), [ours], [pub])).toBeUndefined();
  });

  it("falls back to the catalogue only when the plugin has no schema of its own", () => {
    const catalogue = { github: { config: schema("GITHUB_TOKEN") } };
    const bare = plugin({ mcpConfig: { serverName: "mcp/github" } });
    expect(formSchema(ownSchema(bare, undefined), catalogue, bare)).toEqual({ schema: schema("GITHUB_TOKEN"), fromCatalogue: true });
    const own = plugin({ mcpConfig: { serverName: "mcp/github", configSchema: schema("OWN") } });
    expect(formSchema(ownSchema(own, undefined), catalogue, own).fromCatalogue).toBe(false);
    expect(formSchema({}, {}, bare)).toEqual({ schema: {}, fromCatalogue: false });
  });

  it("updates the ticketing plugin without a registry id under its known id", () => {
    expect(updateRegistryId(plugin({ name: "KELVO Ticketing" }))).toBe("kelvo-ticketing");
    expect(updateRegistryId(plugin({ name: "KELVO Ticketing", metadata: { registryId: "own" } }))).toBe("own");
    expect(updateRegistryId(plugin({}))).toBeUndefined();
  });
});

describe("reading the appliance's plugin records", () => {
  it("drops records without an id and fields of the wrong kind", () => {
    expect(readInstalledPlugin({ name: "x" })).toBeNull();
    const p = plugin({ name: { evil: true }, desc: 5, enabled: "yes", metadata: { tags: ["a", 1], icon: {}, manifest: { version: "2.0" }, version: "1.0" } });
    expect(p).toMatchObject({ name: "p1", desc: undefined, enabled: false });
    expect(p.details).toMatchObject({ tags: ["a"], icon: undefined, version: "2.0" });
  });
});
