import { describe, expect, test } from "vitest";
import { carryEdits, matchMentions, mentionableFields, moveSection, newContentSection, newTopSection, orderItems, orderSections, sectionNumbers, type Section } from "./sections";

const section = (id: string, top: boolean, time: Section["time"], integration: Section["integration"] = []): Section => ({
  ...newContentSection(id, "t", 0), top, time, integration,
});

describe("section order", () => {
  test("top first, then by time ascending whatever form the time has; a missing time counts as 0", () => {
    const stored = [section("c2", false, 2), section("top", true, 3), section("c1", false, "1970-01-01T00:00:00.001Z"), { ...section("c0", false, 0), time: undefined as unknown as number }];
    const ordered = orderSections(stored);
    expect(ordered.map((s) => s.id)).toEqual(["top", "c0", "c1", "c2"]);
    expect([...sectionNumbers(ordered)]).toEqual([["c0", 1], ["c1", 2], ["c2", 3]]);
    expect(orderSections([section("d", false, new Date(5)), section("e", false, 4)]).map((s) => s.id)).toEqual(["e", "d"]);
  });

  test("new sections: the top one at position 0, a later one at the count of sections", () => {
    expect(newTopSection("a", "t")).toMatchObject({ id: "a", top: true, position: 0, maxCaracter: 1000, prompt: "", documentTemplateId: "t", modelId: null });
    expect(newContentSection("b", "t", 4)).toMatchObject({ position: 4, top: false });
  });

  test("moving swaps neighbours and their times, so the order survives a reload; the top section never moves", () => {
    const sections = [section("top", true, 0), section("a", false, 10), section("b", false, 20)];
    const moved = moveSection(sections, "b", -1);
    expect(moved.map((s) => s.id)).toEqual(["top", "b", "a"]);
    expect(orderSections(moved).map((s) => s.id)).toEqual(["top", "b", "a"]);
    expect(moveSection(moved, "b", -1).map((s) => s.id)).toEqual(["top", "b", "a"]);
    expect(moveSection(sections, "top", 1)).toEqual(sections);
    expect(moveSection(sections, "b", 1)).toEqual(sections);
  });

  test("items are shown by time", () => {
    expect(orderItems([{ id: "2", time: "2024-01-02", name: "" }, { id: "1", time: "2024-01-01", name: "" }]).map((i) => i.id)).toEqual(["1", "2"]);
  });
});

describe("mentions", () => {
  const top = section("top", true, 0, [{ id: "g1", time: "1", name: "Cliente" }, { id: "own", time: "2", name: "Dup" }, { id: "g2", time: "3", name: "" }]);
  const own = section("s", false, 1, [{ id: "own", time: "1", name: "Budget" }, { id: "", time: "2", name: "Senza id" }]);

  test("a section offers its own named fields, then the top section's not already listed", () => {
    expect(mentionableFields(own, top)).toEqual([{ id: "own", name: "Budget" }, { id: "g1", name: "Cliente" }]);
    expect(mentionableFields(top, top)).toEqual([{ id: "g1", name: "Cliente" }, { id: "own", name: "Dup" }]);
  });

  test("typed text filters by name ignoring case", () => {
    const fields = mentionableFields(own, top);
    expect(matchMentions(fields, "cli")).toEqual([{ id: "g1", name: "Cliente" }]);
    expect(matchMentions(fields, "")).toEqual(fields);
    expect(matchMentions(fields, "zzz")).toEqual([]);
  });
});

describe("edits carried over a template the appliance changed", () => {
  const top = section("top", true, 0);
  const a = section("a", false, 10);
  const b = section("b", false, 20);
  const extracted = section("x", false, 30);
  const ids = (sections: Section[]) => sections.map((s) => s.id);

  test.each([
    ["an edited section wins, the extracted one stays", [top, { ...a, name: "mine" }, b], [top, a, b], ["top", "a", "b", "x"], "mine"],
    ["a section deleted here stays deleted", [top, a], [top, a, b], ["top", "a", "x"], ""],
    ["a section added here is kept", [top, a, b, section("n", false, 40)], [top, a, b], ["top", "a", "b", "x", "n"], ""],
    ["without a base the held sections win", [top, { ...a, name: "mine" }, b], null, ["top", "a", "b", "x"], "mine"],
  ] as const)("%s", (_, edit, base, order, name) => {
    const fresh = [top, a, b, extracted];
    const carried = carryEdits(fresh, edit, base);
    expect(ids(carried)).toEqual(order);
    expect(carried.find((s) => s.id === "a")?.name).toBe(name);
  });

  test("an untouched section takes the appliance's newer copy", () => {
    const changedThere = { ...b, prompt: "theirs" };
    expect(carryEdits([top, a, changedThere], [top, a, b], [top, a, b]).find((s) => s.id === "b")?.prompt).toBe("theirs");
  });
});

