import { describe, expect, it } from "vitest";
import { displayName, emptyHint, kindLabel, splitInteractions, withLoved, type InteractionItem } from "./interactions";

const item = (id: string, name: string | null, loved?: boolean, type = "chat"): InteractionItem => ({ id, name, loved, type, link: `/inter/${type}/${id}` });

const list = [item("1", "Meteo a Roma", true), item("2", "Riassunto", false), item("3", null, undefined, "editor"), item("4", "Appunti ROMA", true, "editor")];

describe("interactions list", () => {
  it.each([
    ["", ["1", "4"], ["2", "3"]],
    ["roma", ["1", "4"], []],
    ["RIASS", [], ["2"]],
    ["  riass  ", [], ["2"]],
    ["titolo", [], []],
    ["zzz", [], []],
  ])("search %j splits favourites %j from the rest %j", (query, favourites, others) => {
    const split = splitInteractions(list, query);
    expect(split.favourites.map((i) => i.id)).toEqual(favourites);
    expect(split.others.map((i) => i.id)).toEqual(others);
  });

  it("moves an item between the sections when its flag flips", () => {
    const flipped = withLoved(list, "2", true);
    expect(splitInteractions(flipped, "").favourites.map((i) => i.id)).toEqual(["1", "2", "4"]);
    expect(withLoved(undefined, "2", true)).toBeUndefined();
  });

  it("labels untitled items, documents of any other type, and the empty state", () => {
    expect(displayName(item("x", ""))).toBe("Senza titolo");
    expect(kindLabel({ type: "editor" })).toBe("Documento editor");
    expect(kindLabel({ type: "whatever" })).toBe("Documento editor");
    expect(kindLabel({ type: "chat" })).toBe("Conversazione chat");
    expect(emptyHint("abc")).toBe('Nessun risultato per "abc"');
    expect(emptyHint("")).toBe("Inizia una nuova chat o crea un nuovo editor");
  });
});
