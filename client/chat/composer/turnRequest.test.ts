import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { assertProperty } from "../../core/testing/property";
import { createUploadClientId, draftFromStored, pendingFromStored } from "./pendingAttachments";
import { buildTurn } from "./turnRequest";

describe("a turn's attachments and context", () => {
  it("drops client ids, appends message-only references and orders the vector lists", () => {
    const turn = buildTurn({
      pending: [
        { url: "http://box/a.png", name: "a.png", contentType: "image/png" },
        { url: "http://box/b.pdf", name: "b.pdf", contentType: "application/pdf", clientId: "upload-1-2" },
      ],
      messageOnly: ["m1", "gone"],
      chatLevel: ["c1"],
      uploadedDocuments: ["t1"],
      collections: [{ id: "m1", name: "Manuali" }],
    });
    expect(turn.attachments).toEqual([
      { url: "http://box/a.png", name: "a.png", contentType: "image/png" },
      { url: "http://box/b.pdf", name: "b.pdf", contentType: "application/pdf" },
      { url: "vector://m1", name: "Manuali", contentType: "application/x-vector-context" },
      { url: "vector://gone", name: "Vector gone", contentType: "application/x-vector-context" },
    ]);
    expect(turn.vector).toEqual(["c1", "m1", "gone", "t1"]);
    expect(turn.chatVectors).toEqual(["c1"]);
  });
});

describe("stored composer state", () => {
  it.each<[string | null, string]>([
    [null, ""],
    ['"ciao\\nmondo"', "ciao\nmondo"],
    ["plain text from before", "plain text from before"],
    ["{not json", "{not json"],
    ["42", ""],
  ])("draft %j reads as %j", (stored, draft) => {
    expect(draftFromStored(stored)).toBe(draft);
  });

  it("keeps only stored entries that are attachments", () => {
    const good = { url: "u", name: "n", contentType: "t", clientId: "c" };
    expect(pendingFromStored([good, null, { name: "no url" }, { url: 3 }, { url: "v" }])).toEqual([good, { url: "v" }]);
    expect(pendingFromStored({ url: "u" })).toEqual([]);
  });

  it("reads back any draft it wrote, and any stored text as a draft without throwing", () => {
    assertProperty(
      fc.property(fc.string({ unit: "binary" }), fc.string({ unit: "binary" }), (draft, stored) => {
        expect(draftFromStored(JSON.stringify(draft))).toBe(draft);
        expect(typeof draftFromStored(stored)).toBe("string");
      }),
      { numRuns: 500 },
    );
  });

  it("reads back the attachments it wrote, and only attachments from anything stored", () => {
    const attachment = fc.record(
      { url: fc.string(), name: fc.string(), contentType: fc.string(), clientId: fc.string() },
      { requiredKeys: ["url"] },
    );
    assertProperty(
      fc.property(fc.array(attachment, { maxLength: 4 }), fc.jsonValue({ maxDepth: 3 }), (pending, stored) => {
        expect(pendingFromStored(JSON.parse(JSON.stringify(pending)))).toEqual(pending);
        for (const entry of pendingFromStored(stored)) {
          expect(typeof entry.url).toBe("string");
          for (const field of [entry.name, entry.contentType, entry.clientId]) expect(field === undefined || typeof field === "string").toBe(true);
        }
      }),
      { numRuns: 500 },
    );
  });

  it("makes upload client ids from the clock and a number below a million", () => {
    expect(createUploadClientId(() => 1700, () => 0.9999999)).toBe("upload-1700-999999");
  });
});
