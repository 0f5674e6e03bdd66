// Saved plugin settings: form values plus custom environment variables, which are stored in the
// same object under "CUSTOM_ENV_" + position as { key, value }.
import { isObject } from "../model/records";
import type { FormField, FormValues } from "./formFields";

export const CUSTOM_ENV_PREFIX = "CUSTOM_ENV_";
export const MCP_COMMAND = "MCP_COMMAND";

export interface CustomVariable {
  /** Stable across edits, for list keys. */
  id: number;
  key: string;
  value: string;
}

let nextId = 1;
export const newVariable = (key = "", value = ""): CustomVariable => ({ id: nextId++, key, value });

const variableText = (value: unknown) => (typeof value === "string" ? value : value === null ? "" : JSON.stringify(value));
const position = (name: string) => Number(name.slice(CUSTOM_ENV_PREFIX.length));

/** The form values and custom variables a settings dialog starts with. */
export function startingSettings(saved: unknown, fields: readonly FormField[]): { values: FormValues; variables: CustomVariable[] } {
  if (!isObject(saved) || Object.keys(saved).length === 0) {
    const values: FormValues = {};
    for (const field of fields) if (field.default !== undefined) values[field.name] = field.default;
    return { values, variables: [] };
  }
  const values: FormValues = {};
  const found: { at: number; variable: CustomVariable }[] = [];
  for (const [name, value] of Object.entries(saved)) {
    const isVariable =
      name.startsWith(CUSTOM_ENV_PREFIX) && isObject(value) && typeof value.key === "string" && value.key !== "" && value.value !== undefined;
    if (isVariable) {
      const at = position(name);
      found.push({ at: Number.isNaN(at) ? Infinity : at, variable: newVariable(value.key as string, variableText(value.value)) });
    } else {
      values[name] = value;
    }
  }
  found.sort((a, b) => a.at - b.at);
  return { values, variables: found.map(({ variable }) => variable) };
}

/** The first custom variable whose name is blank, if any. */
export const unnamedVariable = (variables: readonly CustomVariable[]) => variables.find((variable) => variable.key.trim() === "");

/** What saving sends: every boolean or non-empty form value, then the custom variables by position. */
export function settingsToSave(values: FormValues, variables: readonly CustomVariable[]): FormValues {
  const settings: FormValues = {};
  for (const [name, value] of Object.entries(values)) {
    if (typeof value === "boolean" || (value !== undefined && value !== null && value !== "")) settings[name] = value;
  }
  variables.forEach((variable, index) => {
    settings[`${CUSTOM_ENV_PREFIX}${index}`] = { key: variable.key.trim(), value: variable.value ?? "" };
  });
  return settings;
}

/** The start command override: the custom variable named MCP_COMMAND. */
export const mcpCommand = (variables: readonly CustomVariable[]) => variables.find((variable) => variable.key === MCP_COMMAND)?.value ?? "";

/** Sets the start command override, adding its variable on the first non-empty input. */
export function withMcpCommand(variables: readonly CustomVariable[], command: string): CustomVariable[] {
  if (variables.some((variable) => variable.key === MCP_COMMAND)) {
    return variables.map((variable) => (variable.key === MCP_COMMAND ? { ...variable, value: command } : variable));
  }
  return command === "" ? [...variables] : [...variables, newVariable(MCP_COMMAND, command)];
}
