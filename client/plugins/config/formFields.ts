// A plugin's configuration schema as form fields, and how each kind of field shows and reads a value.
import { isObject } from "../model/records";
import { isSecretEntry } from "./secrets";

export type FieldKind = "text" | "number" | "boolean" | "array" | "object";

export interface FormField {
  name: string;
  kind: FieldKind;
  description: string;
  required: boolean;
  default: unknown;
  /** Shown as dots: every setting whose schema does not say `secret: false`, switches apart. */
  masked: boolean;
}

const kinds: Record<string, FieldKind> = { number: "number", boolean: "boolean", array: "array", object: "object" };

/** One field per schema entry, in the schema's order; entries that are not objects with a `type` are skipped. */
export function formFields(schema: unknown): FormField[] {
  if (!isObject(schema)) return [];
  const fields: FormField[] = [];
  for (const [name, entry] of Object.entries(schema)) {
    if (!isObject(entry) || !("type" in entry) || entry.type === undefined || entry.type === null) continue;
    const type = typeof entry.type === "string" ? entry.type : "string";
    fields.push({
      name,
      kind: kinds[type] ?? "text",
      description: typeof entry.description === "string" ? entry.description : "",
      required: entry.required === true,
      default: entry.default,
      masked: isSecretEntry(entry, type),
    });
  }
  return fields;
}

export type FormValues = Record<string, unknown>;

/** What a field shows: the value entered so far, else the default, else nothing. */
export const shownValue = (field: FormField, values: FormValues) => values[field.name] ?? field.default ?? "";

/** The text of a text area or text field for a value. */
export function fieldText(field: FormField, value: unknown): string {
  if (value === undefined || value === null) return "";
  if (field.kind === "array") return Array.isArray(value) ? value.map(String).join("\n") : String(value);
  if (field.kind === "object") return typeof value === "string" ? value : JSON.stringify(value, null, 2);
  return typeof value === "object" ? JSON.stringify(value) : String(value);
}

/** The value a field's text stands for. */
export function readFieldText(field: FormField, text: string): unknown {
  switch (field.kind) {
    case "array":
      return text.split(/\r?\n/).filter((line) => line.trim() !== "");
    case "number":
      return text.trim() === "" || Number.isNaN(Number(text)) ? "" : Number(text);
    case "object":
      try {
        return JSON.parse(text) as unknown;
      } catch {
        return text;
      }
    default:
      return text;
  }
}

/** Absent, blank text or an empty list: what a required setting may not be. */
export const isEmptyValue = (value: unknown) =>
  value === undefined || value === null || (typeof value === "string" && value.trim() === "") || (Array.isArray(value) && value.length === 0);

/** The first required field without an entered value, if any. */
export const firstMissingRequired = (fields: readonly FormField[], values: FormValues) =>
  fields.find((field) => field.required && isEmptyValue(values[field.name]));

export const requiredMessage = (name: string) => `Il campo "${name}" è obbligatorio`;
