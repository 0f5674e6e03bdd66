import { describe, expect, it } from "vitest";
import { readGraphSummary, type GraphSummary } from "./graphSummary";
import { cardView, type CardView, forceReprocessFor, panelView, startTook, type GraphQueries } from "./graphView";

const summary: GraphSummary = { summaryText: "x", counts: { people: 1, orgs: 2, places: 3, relations: 4 }, topEntities: [], generatedAt: null };
const q = (over: Partial<GraphQueries>): GraphQueries => ({
  statusPending: false,
  status: undefined,
  statusError: null,
  summaryPending: false,
  summary: null,
  summaryError: null,
  ...over,
});

type CardCase = [string, GraphQueries, boolean, CardView];

describe("the analysis card", () => {
  it.each<CardCase>([
    ["an open panel wins over everything", q({ statusPending: true }), true, "panel"],
    ["status loading", q({ statusPending: true }), false, "skeleton"],
    ["completed with the summary still loading", q({ status: "completed", summaryPending: true }), false, "skeleton"],
    ...["pending", "in_progress", "processing"].map((status): CardCase => [`running (${status})`, q({ status }), false, "hidden"]),
    ["completed with its summary", q({ status: "completed", summary }), false, "completed"],
    ["no analysis", q({ status: "none" }), false, "analyze"],
    ["absent status", q({}), false, "analyze"],
    ["completed but the summary failed", q({ status: "completed", summaryError: { message: "x" } }), false, "analyze"],
  ])("%s", (_, queries, open, view) => expect(cardView(queries, open)).toBe(view));

  it("redoes only an existing analysis", () => {
    expect(forceReprocessFor("completed")).toBe(true);
    expect(forceReprocessFor("none")).toBe(false);
    expect(forceReprocessFor(undefined)).toBe(false);
  });
});

describe("the analysis panel", () => {
  it("names the first failure in order: start, status, summary, then a fallback", () => {
    const both = q({ statusError: { message: "status down" }, summaryError: { message: "summary down" } });
    expect(panelView(both, "busy", false).error).toBe("Failed to start analysis: busy");
    expect(panelView(both, null, false).error).toBe("status down");
    expect(panelView(q({ summaryError: { message: "summary down" } }), null, false).error).toBe("summary down");
    expect(panelView(q({ statusError: { message: "" } }), null, false).error).toBe("An error occurred while loading the analysis.");
    expect(panelView(q({ status: "none" }), null, false).error).toBeNull();
  });

  it.each([
    ["loading", q({ statusPending: true }), false, { loading: true, empty: false, details: null, title: "Start Analysis" }],
    ["loading hidden behind a progress box", q({ statusPending: true }), true, { loading: false, empty: false }],
    ["no analysis yet", q({ status: "none" }), false, { loading: false, empty: true, details: null }],
    ["running", q({ status: "in_progress" }), false, { empty: false, running: true }],
    ["completed", q({ status: "completed", summary }), false, { empty: false, details: summary, title: "Analysis Details (Graph Analysis)" }],
  ])("%s", (_, queries, progress, expected) => expect(panelView(queries, null, progress)).toMatchObject(expected));

  it("shows no empty state beside an error", () => expect(panelView(q({ statusError: { message: "x" } }), null, false).empty).toBe(false));
});

describe("reading a summary answer", () => {
  it("lists only the first 8 entities and counts what is missing as 0", () => {
    const entities = Array.from({ length: 10 }, (_, i) => ({ name: `E${i}`, type: i === 0 ? undefined : "person", mentions: 10 - i }));
    const read = readGraphSummary({ summary: { summary_text: "**x**", stats: { entity_type_counts: { person: 5 } }, top_entities: entities, generated_at: "2026-01-02T10:00:00Z" } });
    expect(read?.counts).toEqual({ people: 5, orgs: 0, places: 0, relations: 0 });
    expect(read?.topEntities.map((e) => e.name)).toEqual(["E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"]);
    expect(read?.topEntities[0]?.type).toBe("other");
    expect(read?.generatedAt?.toISOString()).toBe("2026-01-02T10:00:00.000Z");
  });

  it.each([null, {}, { summary: null }, { summary: "text" }])("holds nothing for %j", (data) => expect(readGraphSummary(data)).toBeNull());

  it("survives odd fields", () => {
    const read = readGraphSummary({ summary: { stats: "x", top_entities: "y", generated_at: "not a date" } });
    expect(read).toEqual({ summaryText: "", counts: { people: 0, orgs: 0, places: 0, relations: 0 }, topEntities: [], generatedAt: null });
  });
});

describe("a start whose answer was lost", () => {
  it.each([
    ["pending", false, true],
    ["processing", true, true],
    ["completed", false, true],
    ["completed", true, false],
    ["none", false, false],
    [undefined, false, false],
  ] as const)("status %s, redo %s: took %s", (status, redo, took) => expect(startTook(status, redo)).toBe(took));
});
