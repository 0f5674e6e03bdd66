// The debug views show settings with every credential replaced.
import { isObject } from "../model/records";
import { isSecretName, type FormField } from "./formFields";
import { CUSTOM_ENV_PREFIX } from "./savedSettings";

export const HIDDEN = "••••••••";

const hide = (value: unknown) => (value === undefined || value === null || value === "" ? value : HIDDEN);

export function redactSettings(settings: unknown, fields: readonly FormField[]): unknown {
  if (!isObject(settings)) return settings;
  const masked = new Set(fields.filter((field) => field.masked).map((field) => field.name));
  return Object.fromEntries(
    Object.entries(settings).map(([name, value]) => {
      if (name.startsWith(CUSTOM_ENV_PREFIX) && isObject(value)) {
        return [name, typeof value.key === "string" && isSecretName(value.key) ? { ...value, value: hide(value.value) } : value];
      }
      return [name, masked.has(name) || isSecretName(name) ? hide(value) : value];
    }),
  );
}
