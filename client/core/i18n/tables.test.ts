import { describe, expect, it as test } from "vitest";
import { en } from "./en";
import { it } from "./it";

function leafPaths(node: object, prefix = ""): string[] {
  return Object.entries(node).flatMap(([name, value]: [string, unknown]) => {
    const path = prefix + name;
    if (typeof value === "string" || Array.isArray(value)) return [path];
    if (typeof value === "object" && value !== null) return leafPaths(value, `${path}.`);
    throw new Error(`${path} is neither a text, a list nor a group`);
  });
}

function leafAt(table: object, path: string): unknown {
  return path.split(".").reduce<unknown>((node, name) => (node as Record<string, unknown>)[name], table);
}

const tables = [
  ["English", en, 294],
  ["Italian", it, 252],
] as const;

describe("string tables", () => {
  test.each(tables)("the %s table has %i leaves, each a non-empty text", (_name, table, count) => {
    const paths = leafPaths(table);
    expect(paths).toHaveLength(count);
    for (const path of paths.filter((p) => p !== "usage.month")) {
      expect(leafAt(table, path), path).toMatch(/\S/);
    }
  });

  test.each(tables)("the %s month list has 12 non-empty names", (_name, table) => {
    expect(table.usage.month).toHaveLength(12);
    for (const month of table.usage.month) expect(month).toMatch(/\S/);
  });

  test("the English month list keeps its stored last entry", () => {
    expect(en.usage.month[0]).toBe("January");
    expect(en.usage.month[11]).toBe("Dicember");
  });

  test("English holds every Italian key plus exactly the plugin manager and model instruction groups", () => {
    const english = leafPaths(en);
    const italian = new Set(leafPaths(it));
    const onlyEnglish = english.filter((path) => !italian.has(path));

    expect([...italian].filter((path) => !english.includes(path))).toEqual([]);
    expect(onlyEnglish.every((path) => /^(plugin\.manager|promt)\./.test(path))).toBe(true);
    expect(onlyEnglish.filter((path) => path.startsWith("promt."))).toHaveLength(3);
    expect(onlyEnglish.filter((path) => path.startsWith("plugin.manager."))).toHaveLength(39);
  });

  test.each([
    "dc.vectores",
    "vector.settings.ridndanza.title",
    "usage.currentPlane",
    "usage.usaedToken",
    "usage.sentMessagges",
    "menu.user.accepet",
    "chat.esempi.e3",
    "model.createfunctionMessage.subtitle",
  ])("keeps the historical key spelling %s in both tables", (path) => {
    expect(leafAt(en, path)).toEqual(expect.any(String));
    expect(leafAt(it, path)).toEqual(expect.any(String));
  });

  test("legal page links are absolute https addresses in each language", () => {
    for (const table of [en, it]) {
      for (const link of [table.legal.privacyLink, table.legal.termsLink, table.legal.serviceLink]) {
        expect(new URL(link).protocol).toBe("https:");
      }
    }
    expect(it.legal.privacyLink).not.toBe(en.legal.privacyLink);
    expect(it.legal.termsLink).not.toBe(en.legal.termsLink);
  });
});
