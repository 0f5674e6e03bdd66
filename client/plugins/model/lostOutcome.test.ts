import { describe, expect, it } from "vitest";
import { containerIs, installedFrom } from "./lostOutcome";

const plugin = (id: string, containerStatus: string, metadata: object = {}) => ({ id, name: id, enabled: true, type: "mcp-plugin", containerStatus, mcpConfig: { type: "docker" }, metadata });

describe("a lost start or stop read from the installed list", () => {
  const list = [plugin("a", "running"), plugin("b", "stopped")];
  it.each([
    ["a", "running", true],
    ["a", "stopped", false],
    ["b", "stopped", true],
    ["b", "running", false],
    ["missing", "running", false],
  ] as const)("plugin %s %s: %s", (id, status, took) => expect(containerIs(list, id, status)).toBe(took));

  it("an unreadable list tells nothing took", () => expect(containerIs(null, "a", "running")).toBe(false));
});

describe("a lost install read from the installed list", () => {
  it("matches by the registry id, the manifest's first", () => {
    expect(installedFrom(plugin("p", "not_found", { registryId: "mcp/postgres" }), "mcp/postgres")).toBe(true);
    expect(installedFrom(plugin("p", "not_found", { registryId: "mcp/other", manifest: { registryId: "mcp/postgres" } }), "mcp/postgres")).toBe(true);
    expect(installedFrom(plugin("p", "not_found", { registryId: "mcp/time" }), "mcp/postgres")).toBe(false);
    expect(installedFrom(plugin("p", "not_found"), "mcp/postgres")).toBe(false);
  });
});
