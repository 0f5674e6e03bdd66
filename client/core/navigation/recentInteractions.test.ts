import { describe, expect, it } from "vitest";
import { needsMarquee, recentInteractions, timeKey, type RecentSource } from "./recentInteractions";

const day = (n: number) => new Date(Date.UTC(2026, 0, n));
const rec = (id: string, createdAt: RecentSource["createdAt"], updatedAt?: RecentSource["updatedAt"]): RecentSource => ({
  id,
  name: `name ${id}`,
  createdAt,
  updatedAt,
});
const ids = (list: { id: string }[]) => list.map((entry) => entry.id);

describe("recentInteractions", () => {
  it("merges four chats and four documents into the six newest, mixed, with their urls and types", () => {
    const chats = [rec("c1", day(1), day(9)), rec("c2", day(2)), rec("c3", day(3), day(4)), rec("c4", day(6))];
    const editors = [rec("e1", day(1), day(8)), rec("e2", day(5)), rec("e3", day(1), day(2)), rec("e4", day(7))];
    const list = recentInteractions(chats, editors);
    expect(ids(list)).toEqual(["c1", "e1", "e4", "c4", "e2", "c3"]);
    expect(list[0]).toEqual({ id: "c1", name: "name c1", url: "/inter/chat/c1", type: "chat" });
    expect(list[1]).toEqual({ id: "e1", name: "name e1", url: "/inter/editor/e1", type: "editor" });
  });

  it.each([
    ["chats missing", undefined, [rec("e1", day(1)), rec("e2", day(2))], ["e2", "e1"]],
    ["documents missing", [rec("c1", day(1))], null, ["c1"]],
    ["both missing", undefined, undefined, []],
  ])("counts missing lists as empty (%s)", (_, chats, editors, expected) => {
    expect(ids(recentInteractions(chats, editors))).toEqual(expected);
  });

  it("keeps every entry when keys are equal and cuts only at six", () => {
    const same = day(3);
    const chats = ["a", "b", "c", "d"].map((id) => rec(id, same));
    const editors = ["e", "f", "g"].map((id) => rec(id, day(1), same));
    const list = recentInteractions(chats, editors);
    expect(list).toHaveLength(6);
    expect(new Set(ids(list)).size).toBe(6);
  });
});

describe("timeKey", () => {
  it.each([
    ["updatedAt wins over createdAt", rec("x", day(1), day(5)), day(5).getTime()],
    ["absent updatedAt falls back", rec("x", day(1)), day(1).getTime()],
    ["null updatedAt falls back", rec("x", day(1), null), day(1).getTime()],
    ["zero updatedAt falls back", rec("x", day(1), new Date(0)), day(1).getTime()],
    ["ISO text is read as a date", rec("x", "2026-01-02T00:00:00.000Z"), day(2).getTime()],
    ["an unreadable date sorts last", rec("x", "not a date"), Number.NEGATIVE_INFINITY],
  ])("%s", (_, record, expected) => {
    expect(timeKey(record)).toBe(expected);
  });

  it("puts a zero-time update by its creation date among the others", () => {
    const list = recentInteractions([rec("old", day(1), new Date(0)), rec("mid", day(2))], [rec("new", day(3))]);
    expect(ids(list)).toEqual(["new", "mid", "old"]);
  });
});

describe("needsMarquee", () => {
  it.each([
    ["x".repeat(20), false],
    ["x".repeat(21), true],
    ["😀".repeat(20), false],
  ])("%s scrolls: %s", (name, expected) => {
    expect(needsMarquee(name)).toBe(expected);
  });
});
