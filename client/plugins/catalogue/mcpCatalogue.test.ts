import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { findCatalogueEntry, loadCatalogue, readCatalogue } from "./mcpCatalogue";

const file = readCatalogue(JSON.parse(readFileSync(join(import.meta.dirname, "../../../assets/mcp-configs.json"), "utf8")));
const keyOf = (entry: unknown) => Object.entries(file).find(([, value]) => value === entry)?.[0];

describe("the catalogue file", () => {
  it("lists the 22 servers, each with a name, a description and string or array settings", () => {
    expect(Object.keys(file)).toHaveLength(22);
    expect(Object.keys(file).slice(0, 3)).toEqual(["google-maps", "resend", "github"]);
    expect(Object.keys(file).at(-1)).toBe("google-drive");
    for (const server of Object.values(file)) {
      expect(server).toEqual({ name: expect.any(String), description: expect.any(String), config: expect.any(Object) });
      for (const field of Object.values(server.config as object)) expect(["string", "array"]).toContain(field.type);
    }
  });
});

describe("catalogue match order", () => {
  it.each([
    ["the exact server name", "docker", "Anything", "docker"],
    ["the server name without mcp/", "mcp/github", "Repo tool", "github"],
    ["the exact name before the bare one", "mcp/github", "x", "github"],
    ["a key contained in the plugin name", undefined, "docker-tools", "docker"],
    ["a plugin name contained in a key", undefined, "Drive", "google-drive"],
    ["the first key in file order when several are contained", undefined, "github slack bridge", "github"],
    ["containment is checked on the lower-cased name", undefined, "PostgreSQL admin", "postgres"],
    ["an unknown server name falls back to the plugin name", "mcp/unknown", "Notion sync", "notion"],
  ])("%s", (_, serverName, pluginName, key) => {
    expect(keyOf(findCatalogueEntry(file, serverName, pluginName))).toBe(key);
  });

  it("a name with a blank where the key has a hyphen matches nothing", () => {
    expect(findCatalogueEntry(file, undefined, "Google Drive Sync")).toBeUndefined();
  });

  it("prefers an exact key over an earlier key that would match by containment", () => {
    const servers = { git: { config: {} }, github: { config: {} } };
    expect(findCatalogueEntry(servers, "github", "github")).toBe(servers.github);
    expect(findCatalogueEntry(servers, undefined, "github")).toBe(servers.git);
  });

  it("does not match inherited object keys", () => {
    expect(findCatalogueEntry({}, "constructor", "")).toBeUndefined();
  });
});

describe("reading the file", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([["no servers", {}], ["servers not an object", { servers: [] }], ["not an object", "x"]])("%s counts as empty", (_, json) =>
    expect(readCatalogue(json)).toEqual({}),
  );

  it("logs a failed read, answers an empty catalogue, and tries again next time", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const failing = vi.fn(async () => new Response("nope", { status: 404 }));
    expect(await loadCatalogue(failing)).toEqual({});
    expect(log).toHaveBeenCalledWith("Failed to load MCP configs:", expect.any(Error));
    const working = vi.fn(async () => Response.json({ servers: { a: { config: {} } } }));
    expect(Object.keys(await loadCatalogue(working))).toEqual(["a"]);
    expect(Object.keys(await loadCatalogue(working))).toEqual(["a"]);
    expect(working).toHaveBeenCalledTimes(1);
  });
});
