import fc from "fast-check";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { assertProperty } from "../../../core/testing/property";
import { pickOpeningText, readDraft, writeDraft } from "./localDrafts";

describe("local drafts at opening", () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ["no draft: the appliance's text", null, "<p>server</p>", 1000, "<p>server</p>", true],
    ["a newer draft comes back", { html: "<p>mine</p>", at: 2000 }, "<p>server</p>", 1000, "<p>mine</p>", true],
    ["an older draft never replaces newer text", { html: "<p>old</p>", at: 500 }, "<p>server</p>", 1000, "<p>server</p>", false],
    ["a draft the appliance already holds is dropped", { html: "<p>same</p>", at: 2000 }, "<p>same</p>", 1000, "<p>same</p>", false],
  ])("%s", (_, draft, serverHtml, serverAt, opened, draftLeft) => {
    if (draft) writeDraft("doc", draft.html, draft.at);
    expect(pickOpeningText("doc", serverHtml, new Date(serverAt)).html).toBe(opened);
    expect(readDraft("doc") !== null).toBe(draft !== null && draftLeft);
  });

  it("ignores a damaged draft", () => {
    localStorage.setItem("editor-draft-doc", '{"html": 3}');
    expect(pickOpeningText("doc", "<p>s</p>", null)).toEqual({ html: "<p>s</p>", fromDraft: false });
  });
});

describe("local drafts on arbitrary input", () => {
  beforeEach(() => localStorage.clear());

  it("read back what was written, for any document id, text and time", () => {
    assertProperty(
      fc.property(fc.string(), fc.string({ unit: "binary" }), fc.integer({ min: 0, max: 8.64e15 }), (id, html, at) => {
        writeDraft(id, html, at);
        expect(readDraft(id)).toEqual({ html, savedAt: at });
      }),
      { numRuns: 500 },
    );
  });

  it("open with a text for anything stored under the draft's key, taking the draft only when newer", () => {
    const quiet = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const stored = fc.oneof(
      fc.string(),
      fc.jsonValue({ maxDepth: 2 }).map((value) => JSON.stringify(value)),
      fc.record({ html: fc.oneof(fc.string(), fc.jsonValue({ maxDepth: 1 })), savedAt: fc.oneof(fc.double(), fc.jsonValue({ maxDepth: 0 })) }, { requiredKeys: [] }).map((value) => JSON.stringify(value)),
    );
    const serverDate = fc.option(fc.date(), { nil: null });
    assertProperty(
      fc.property(stored, fc.string({ maxLength: 8 }), serverDate, (text, serverHtml, serverAt) => {
        localStorage.setItem("editor-draft-doc", text);
        const draft = readDraft("doc");
        expect(draft === null || (typeof draft.html === "string" && typeof draft.savedAt === "number")).toBe(true);
        const opened = pickOpeningText("doc", serverHtml, serverAt);
        expect(opened.html).toBe(opened.fromDraft ? draft?.html : serverHtml);
        if (opened.fromDraft) expect(draft!.savedAt >= (serverAt?.getTime() ?? 0) || Number.isNaN(serverAt?.getTime())).toBe(true);
      }),
      { numRuns: 500 },
    );
    quiet.mockRestore();
  });
});
