import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, expectTypeOf, it as test } from "vitest";
import { en } from "./en";
import { it } from "./it";
import { lookup } from "./keyPath";
import { selectTable } from "./selectTable";
import { LanguageProvider, useLanguage, useText } from "./useLanguage";

describe("language tag rule", () => {
  test.each([
    ["it-IT", it],
    ["it", en],
    ["it-it", en],
    ["IT-IT", en],
    [" it-IT", en],
    ["it_IT", en],
    ["en", en],
    ["en-US", en],
    ["fr-FR", en],
    ["", en],
    [undefined, en],
  ])("tag %j picks the expected table", (tag, table) => {
    expect(selectTable(tag)).toBe(table);
  });
});

describe("lookup", () => {
  test.each([
    [en, "vector.settings.deleteError", "You can't delete this vector DB because while file is loading."],
    [it, "vector.settings.deleteError", "Non puoi cancellare questo vector DB mentre i file sono in fase di caricamento."],
    [en, "dc.create.documentTemplateDescription", "A document template is a templare for create long document."],
    [it, "shareWith", "Aggiungi un membro al team"],
  ] as const)("follows the key path group by group", (table, path, text) => {
    expect(lookup(table, path)).toBe(text);
  });

  test("returns the month list whole", () => {
    expect(lookup(it, "usage.month")).toEqual(it.usage.month);
  });

  test.each(["plugin.manager.title", "plugin.manager.swagger.success", "promt.standard"] as const)(
    "%s yields nothing from the Italian table instead of the English text",
    (path) => {
      expect(lookup(en, path)).toEqual(expect.any(String));
      expect(lookup(it, path)).toBeUndefined();
    },
  );

  test("reads only the table's own keys, never inherited object members", () => {
    expect(lookup(en, "constructor" as never)).toBeUndefined();
    expect(lookup(en, "shareWith.length" as never)).toBeUndefined();
    expect(lookup(en, "usage.month.length" as never)).toBeUndefined();
  });

  test("types a missing key as an error and an English-only key as possibly absent", () => {
    expectTypeOf(lookup(it, "vector.settings.title")).toEqualTypeOf<string>();
    expectTypeOf(lookup(it, "plugin.manager.title")).toEqualTypeOf<string | undefined>();
    expectTypeOf(lookup(en, "usage.month")).toEqualTypeOf<typeof en.usage.month>();
    // @ts-expect-error: no such key
    lookup(en, "vector.settings.titel");
    // @ts-expect-error: a group, not a text
    lookup(en, "vector.settings");
  });
});

describe("useLanguage and useText", () => {
  const withTag =
    (tag?: string) =>
    ({ children }: { children: ReactNode }) => <LanguageProvider tag={tag}>{children}</LanguageProvider>;

  test("without a tag or provider the English table is used", () => {
    expect(renderHook(() => useLanguage()).result.current).toBe(en);
    expect(renderHook(() => useText()).result.current("menu.user.changeLanguage")).toBe("Change Language");
  });

  test("the tag comes from the argument first, then from the provider", () => {
    expect(renderHook(() => useLanguage(), { wrapper: withTag("it-IT") }).result.current).toBe(it);
    expect(renderHook(() => useLanguage("en-US"), { wrapper: withTag("it-IT") }).result.current).toBe(en);
    expect(renderHook(() => useLanguage("it-IT"), { wrapper: withTag("en") }).result.current).toBe(it);
  });

  test("texts read in Italian have no English fallback", () => {
    const t = renderHook(() => useText(), { wrapper: withTag("it-IT") }).result.current;
    expect(t("menu.user.title")).toBe("Informazioni utente");
    expect(t("plugin.manager.title")).toBeUndefined();
  });

  test("the accessor keeps its identity while the table does not change", () => {
    const { result, rerender } = renderHook(({ tag }) => useText(tag), { initialProps: { tag: "en" } });
    const first = result.current;
    rerender({ tag: "en" });
    expect(result.current).toBe(first);
    rerender({ tag: "it-IT" });
    expect(result.current).not.toBe(first);
  });
});
