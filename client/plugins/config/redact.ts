// The debug views show settings with every credential replaced.
import { isObject } from "../model/records";
import type { FormField } from "./formFields";
import { CUSTOM_ENV_PREFIX } from "./savedSettings";
import { maskValue } from "./secrets";

/** The custom variable that overrides the server's start command: a command line, shown with its credentials hidden. */
const COMMAND_VARIABLE = "MCP_COMMAND";

/**
 * Settings as the debug views show them. Schema settings are hidden unless the schema says they
 * are not secret; custom variables and settings the schema does not describe are always hidden,
 * except the start command, whose credential arguments are.
 */
export function redactSettings(settings: unknown, fields: readonly FormField[]): unknown {
  if (!isObject(settings)) return settings;
  const byName = new Map(fields.map((field) => [field.name, field]));
  return Object.fromEntries(
    Object.entries(settings).map(([name, value]) => {
      if (name.startsWith(CUSTOM_ENV_PREFIX) && isObject(value)) {
        return [name, { ...value, value: maskValue(value.value, value.key !== COMMAND_VARIABLE) }];
      }
      return [name, maskValue(value, byName.get(name)?.masked ?? true)];
    }),
  );
}
