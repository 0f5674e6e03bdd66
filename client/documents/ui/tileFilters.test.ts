import { describe, expect, it } from "vitest";
import { matchingModels, templateTiles } from "./tileFilters";

const templates = Array.from({ length: 9 }, (_, i) => ({ id: `t${i}`, name: `Modello ${i}`, desc: i === 7 ? "Verbale di assemblea" : null, createdAt: new Date() }));

describe("creation and settings lists", () => {
  it("lists the first 6 templates for an empty search", () => expect(templateTiles(templates, " ").map((t) => t.id)).toEqual(["t0", "t1", "t2", "t3", "t4", "t5"]));
  it("finds a template by its description alone, ignoring case", () => expect(templateTiles(templates, "VERBALE").map((t) => t.id)).toEqual(["t7"]));
  it("finds models by name, description or id", () => {
    const models = [{ id: "veloce", name: "Veloce", desc: "Risposte brevi" }, { id: "preciso", name: "Preciso", desc: null }];
    expect(matchingModels(models, "brevi").map((m) => m.id)).toEqual(["veloce"]);
    expect(matchingModels(models, "PRECISO").map((m) => m.id)).toEqual(["preciso"]);
    expect(matchingModels(models, "")).toHaveLength(2);
  });
});
