import { describe, expect, it } from "vitest";
import { fieldText, firstMissingRequired, formFields, readFieldText, shownValue, type FormField } from "./formFields";

const one = (entry: unknown, name = "SETTING") => formFields({ [name]: entry });

describe("schema to form fields", () => {
  it.each([
    ["a text setting", { type: "string", description: "Base URL", required: true }, { kind: "text", description: "Base URL", required: true, masked: true }],
    ["a setting the schema says is not secret", { type: "string", secret: false }, { kind: "text", masked: false }],
    ["a password is masked text", { type: "password" }, { kind: "text", masked: true }],
    ["a number", { type: "number", default: 3 }, { kind: "number", default: 3 }],
    ["a boolean, never masked", { type: "boolean" }, { kind: "boolean", masked: false }],
    ["an array", { type: "array", default: ["/tmp"] }, { kind: "array", default: ["/tmp"] }],
    ["an object", { type: "object" }, { kind: "object" }],
    ["an unknown type is text", { type: "url" }, { kind: "text" }],
    ["a type that is not text is text", { type: 7 }, { kind: "text" }],
    ["required only when exactly true", { type: "string", required: "yes" }, { required: false }],
    ["a description that is not text is dropped", { type: "string", description: { en: "x" } }, { description: "" }],
  ])("%s", (_, entry, expected) => {
    expect(one(entry)).toEqual([expect.objectContaining(expected)]);
  });

  it.each([["null", null], ["a text", "string"], ["a list", [{ type: "string" }]], ["an object without type", { description: "x" }], ["a null type", { type: null }]])(
    "skips an entry that is %s",
    (_, entry) => expect(one(entry)).toEqual([]),
  );

  it("keeps the schema's order and masks every setting not declared non-secret, whatever its name", () => {
    const fields = formFields({ API_URL: { type: "string", secret: false }, API_KEY: { type: "string" }, bad: 1, AUTH_TOKEN: { type: "string" }, client_secret: { type: "string" } });
    expect(fields.map((field) => [field.name, field.masked])).toEqual([
      ["API_URL", false],
      ["API_KEY", true],
      ["AUTH_TOKEN", true],
      ["client_secret", true],
    ]);
  });

  it.each([["not an object", "x"], ["a list", []], ["absent", undefined]])("gives no fields for a schema that is %s", (_, schema) =>
    expect(formFields(schema)).toEqual([]),
  );
});

describe("field values", () => {
  const field = (kind: FormField["kind"], extra: Partial<FormField> = {}): FormField => ({
    name: "F", kind, description: "", required: false, default: undefined, masked: false, ...extra,
  });

  it.each([
    ["array: one item per line, blank lines dropped", field("array"), "/tmp\n\n  \n/var\r\n", ["/tmp", "/var"]],
    ["number: converted", field("number"), "42.5", 42.5],
    ["number: empty stays empty", field("number"), "", ""],
    ["object: parsed JSON", field("object"), '{"a": [1]}', { a: [1] }],
    ["object: kept as text when it does not parse", field("object"), '{"a": ', '{"a": '],
    ["text: as typed", field("text"), " x ", " x "],
  ])("%s", (_, f, text, value) => expect(readFieldText(f, text)).toEqual(value));

  it("shows the entered value, else the default, else nothing", () => {
    const f = field("text", { default: "Kelvo Url" });
    expect(shownValue(f, {})).toBe("Kelvo Url");
    expect(shownValue(f, { F: "" })).toBe("");
    expect(shownValue(field("text"), {})).toBe("");
  });

  it("writes arrays one per line and objects as indented JSON", () => {
    expect(fieldText(field("array"), ["/tmp"])).toBe("/tmp");
    expect(fieldText(field("object"), { a: 1 })).toBe('{\n  "a": 1\n}');
  });

  it("finds the first required field left empty; a shown default does not count", () => {
    const fields = formFields({
      A: { type: "string", required: true, default: "shown only" },
      B: { type: "array", required: true },
      C: { type: "boolean", required: true },
    });
    expect(firstMissingRequired(fields, {})?.name).toBe("A");
    expect(firstMissingRequired(fields, { A: "  " })?.name).toBe("A");
    expect(firstMissingRequired(fields, { A: "x", B: [] })?.name).toBe("B");
    expect(firstMissingRequired(fields, { A: "x", B: ["y"], C: false })).toBeUndefined();
  });
});
