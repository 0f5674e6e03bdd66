import { describe, expect, it } from "vitest";
import { formFields } from "./formFields";
import { mcpCommand, newVariable, settingsToSave, startingSettings, unnamedVariable, withMcpCommand } from "./savedSettings";

const plain = (variables: { key: string; value: string }[]) => variables.map(({ key, value }) => ({ key, value }));

describe("saved settings and custom environment variables", () => {
  it("round-trips values and variables in their order", () => {
    const saved = {
      GITHUB_TOKEN: "t",
      DEBUG: false,
      PATHS: ["/a"],
      CUSTOM_ENV_1: { key: "SECOND", value: "" },
      CUSTOM_ENV_0: { key: "FIRST", value: "1" },
    };
    const { values, variables } = startingSettings(saved, []);
    expect(values).toEqual({ GITHUB_TOKEN: "t", DEBUG: false, PATHS: ["/a"] });
    expect(plain(variables)).toEqual([{ key: "FIRST", value: "1" }, { key: "SECOND", value: "" }]);
    expect(settingsToSave(values, variables)).toEqual({
      GITHUB_TOKEN: "t",
      DEBUG: false,
      PATHS: ["/a"],
      CUSTOM_ENV_0: { key: "FIRST", value: "1" },
      CUSTOM_ENV_1: { key: "SECOND", value: "" },
    });
  });

  it("keeps malformed variable entries as plain settings", () => {
    const { values, variables } = startingSettings({ CUSTOM_ENV_0: { key: "", value: "x" }, CUSTOM_ENV_1: { key: "K" }, CUSTOM_ENV_2: "text" }, []);
    expect(variables).toEqual([]);
    expect(Object.keys(values)).toEqual(["CUSTOM_ENV_0", "CUSTOM_ENV_1", "CUSTOM_ENV_2"]);
  });

  it("starts from the schema's defaults when nothing is saved", () => {
    const fields = formFields({ URL: { type: "string", default: "http://x" }, KEY: { type: "string" } });
    expect(startingSettings({}, fields)).toEqual({ values: { URL: "http://x" }, variables: [] });
    expect(startingSettings(null, fields).values).toEqual({ URL: "http://x" });
  });

  it("saves booleans and non-empty values only, and trims variable names", () => {
    const settings = settingsToSave({ A: "", B: undefined, C: false, D: 0, E: "x" }, [newVariable("  TOKEN ", "v")]);
    expect(settings).toEqual({ C: false, D: 0, E: "x", CUSTOM_ENV_0: { key: "TOKEN", value: "v" } });
  });

  it("refuses a variable with a blank name", () => {
    expect(unnamedVariable([newVariable("A", "1"), newVariable("   ", "2")])?.value).toBe("2");
    expect(unnamedVariable([newVariable("A", "1")])).toBeUndefined();
  });

  it("edits the start command through its variable, adding it on the first non-empty input", () => {
    const none = [newVariable("A", "1")];
    expect(withMcpCommand(none, "")).toHaveLength(1);
    const added = withMcpCommand(none, "node /app/index.js");
    expect(plain(added)).toEqual([{ key: "A", value: "1" }, { key: "MCP_COMMAND", value: "node /app/index.js" }]);
    expect(mcpCommand(withMcpCommand(added, ""))).toBe("");
    expect(withMcpCommand(added, "")).toHaveLength(2);
  });
});
