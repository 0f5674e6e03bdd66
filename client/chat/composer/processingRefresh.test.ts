// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { AttachmentStatuses } from "../../knowledge/status/taskUpdate";
import { entryFromListing, inFlightDocuments } from "./processingRefresh";

const state = { status: "processing" as const, message: "" };

describe("documents still in processing after an outage", () => {
  it("are the tracked documents whose records have not finished", () => {
    const tracked = {
      "/a.pdf": { clientId: "c-a", collectionId: "v-a", state },
      "/b.pdf": { clientId: "c-b", collectionId: "v-b", state },
      "/c.pdf": { clientId: "c-c", collectionId: "v-c", state },
      "/img.png": { state },
    };
    const records = { "c-b": { status: "completed" }, "c-c": { status: "processing" } } as unknown as AttachmentStatuses;
    expect(inFlightDocuments(tracked, records)).toEqual([
      { clientId: "c-a", collectionId: "v-a" },
      { clientId: "c-c", collectionId: "v-c" },
    ]);
  });

  const document = { clientId: "c-a", collectionId: "v-a" };
  const file = (status: string) => [
    { isDir: true, status: "completed" },
    { isDir: false, status, colpaliStatus: "completed", graphragStatus: "completed", colpaliProgress: 100, graphragProgress: 100 },
  ];

  it.each([
    ["completed", "completed", 100],
    ["DONE", "completed", 100],
    ["failed", "error", 0],
    ["graphrag_processing", "processing", 80],
  ])("a listed file in %s reads as %s", (listed, status, progress) => {
    expect(entryFromListing(document, file(listed))).toMatchObject({ status, progress, task_data: { vector_id: "v-a", client_id: "c-a" } });
  });

  it.each([[[]], [[{ isDir: true, status: "completed" }]], [null], [[{ isDir: false }]]])("gives nothing for the listing %j", (listing) => {
    expect(entryFromListing(document, listing)).toBeUndefined();
  });
});
