import { beforeEach, describe, expect, it } from "vitest";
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
