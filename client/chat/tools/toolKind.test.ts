import { describe, expect, it } from "vitest";
import { collectionIdOf, DOCUMENT_SEARCH_PREFIX, toolKindOf } from "./toolKind";

describe("choosing the card for a tool call", () => {
  it.each([
    ["getWeather", "weather"],
    ["webSearch", "webSearch"],
    ["fetch", "fetch"],
    ["calculate", "calculate"],
    ["addAReasoningStep", "reasoning"],
    ["createArtifact", "artifact"],
    ["documentSearch65f0a1", "documentSearch"],
    ["documentSearch", "documentSearch"],
    // prefixes win over the plugin rule even when the id holds "_"
    ["documentSearch_a_b", "documentSearch"],
    ["knowledgeGraphSearch65f0a1", "knowledgeGraphSearch"],
    ["knowledgeGraphSearch_x", "knowledgeGraphSearch"],
    ["gmail_send_email", "plugin"],
    ["get_Weather", "plugin"],
    // exact names only: variants fall through to the later rules
    ["fetch_page", "plugin"],
    ["getWeatherNow", null],
    ["Calculate", null],
    ["myDocumentSearch", null],
    ["", null],
  ])("%s → %s", (name, kind) => {
    expect(toolKindOf(name)).toBe(kind);
  });

  it("reads the collection id after the prefix", () => {
    expect(collectionIdOf("documentSearch65f0a1", DOCUMENT_SEARCH_PREFIX)).toBe("65f0a1");
    expect(collectionIdOf("other", DOCUMENT_SEARCH_PREFIX)).toBe("");
  });
});
