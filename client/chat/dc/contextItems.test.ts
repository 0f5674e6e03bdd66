import { describe, expect, it } from "vitest";
import { filterItems, indexView, newFolder, tempId, type ContextItem } from "./contextItems";

const folders: ContextItem[] = [{ id: "f1", name: "Manuali", desc: "Manuali di installazione" }, { id: "f2", name: "Contratti", desc: null }];
const templates: ContextItem[] = [{ id: "t1", name: "Relazione trimestrale", desc: "Per i CLIENTI ogni trimestre" }];
const loaded = (items: ContextItem[] | undefined) => ({ items, loading: false });

describe("Dynamic Context lists", () => {
  it("matches name or description ignoring case", () => {
    expect(filterItems(folders, "INSTALL").map((i) => i.id)).toEqual(["f1"]);
    expect(filterItems(folders, "clienti")).toEqual([]);
    expect(filterItems(templates, "clienti").map((i) => i.id)).toEqual(["t1"]);
    expect(filterItems(folders, "")).toHaveLength(2);
  });

  it.each([
    ["any list loading", { items: undefined, loading: true }, loaded(templates), false, "", "loading"],
    ["the editor list loading", loaded(folders), loaded(templates), true, "", "loading"],
    ["a text matching only a template's description", loaded(folders), loaded(templates), false, "clienti", "sections"],
    ["a text matching nothing", loaded(folders), loaded(templates), false, "zzz", "noResults"],
    ["both lists empty", loaded([]), loaded([]), false, "", "welcome"],
    ["one list failed, the other empty", loaded(undefined), loaded([]), false, "", "sections"],
  ] as const)("%s → %s", (_, f, t, editorLoading, query, view) => {
    expect(indexView(f, t, editorLoading, query)).toBe(view);
  });

  it("names a new folder after the moment and gives every placeholder its own id", () => {
    expect(newFolder(new Date(2026, 11, 14, 10, 24))).toMatchObject({ name: "New Folder Dec 14, 10:24 AM", strategy: "DOCUMENT", embedding: "V3B", sst: true });
    const now = 1_765_000_000_000;
    const ids = [tempId(now), tempId(now), tempId(now + 1)];
    expect(new Set(ids).size).toBe(3);
    expect(ids.every((id) => id.startsWith("temp-"))).toBe(true);
  });
});
