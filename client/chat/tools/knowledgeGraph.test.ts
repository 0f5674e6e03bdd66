import { describe, expect, it } from "vitest";
import { cut, entityKindOf, entityLine, graphHeading, isEmptyGraph, parseGraphResult, scoreText } from "./knowledgeGraph";

describe("knowledge-graph result parsing", () => {
  it.each([
    ["plain prose", "Nessun dato trovato nel grafo."],
    ["a JSON array", '[{"name":"x"}]'],
    ["broken JSON", '{"entities": ['],
    ["an object without graph keys", '{"answer": 42}'],
    ["an object already parsed", { entities: [] }],
    ["nothing", undefined],
  ])("ignores %s", (_, result) => {
    expect(parseGraphResult(result)).toBeNull();
  });

  it("accepts leading white space and any one graph key, and skips malformed items", () => {
    const graph = parseGraphResult('  \n{"relationships": [{"source":"A","type":"KNOWS","target":"B"}, 7, null]}');
    expect(graph).toEqual({ entities: [], relationships: [{ source: "A", type: "KNOWS", target: "B" }], textChunks: [] });
  });

  it.each([
    ['{"entities": [], "relationships": []}', true, "Trovati 0 entità, 0 relazioni"],
    ['{"entities": [{"name":"Milano","type":"location"}], "relationships": []}', false, "Trovati 1 entità, 0 relazioni"],
    ['{"text_chunks": [{"text":"a"},{"text":"b"}]}', false, "Trovati 0 entità, 0 relazioni, 2 testi"],
  ])("%s → empty %s, heading %s", (result, empty, heading) => {
    const graph = parseGraphResult(result)!;
    expect(isEmptyGraph(graph)).toBe(empty);
    expect(graphHeading(graph)).toBe(heading);
  });

  it("cuts descriptions at 100 and passages at 150 characters, with dots only when longer", () => {
    expect(entityLine({ name: "n", type: "event", description: "d".repeat(100) })).toBe(`event • ${"d".repeat(100)}`);
    expect(entityLine({ name: "n", type: "event", description: "d".repeat(101) })).toBe(`event • ${"d".repeat(100)}...`);
    expect(entityLine({ name: "n", type: "event" })).toBe("event");
    expect(cut("p".repeat(151), 150)).toBe(`${"p".repeat(150)}...`);
  });

  it.each([
    [0.924, "92%"],
    [1, "100%"],
    [0, undefined],
    [undefined, undefined],
  ])("score %s shows %s", (score, shown) => {
    expect(scoreText(score)).toBe(shown);
  });

  it.each([
    ["Person", "person"],
    ["ORGANIZATION", "organization"],
    ["document", "document"],
    ["product", "other"],
    ["", "other"],
  ])("entity type %s has the %s icon", (type, kind) => {
    expect(entityKindOf(type)).toBe(kind);
  });
});
