import { describe, expect, it } from "vitest";
import { refreshFor } from "./vectorRefresh";

const message = (status: string, taskData: Record<string, unknown>, top: Record<string, unknown> = {}) => ({ status, task_data: taskData, ...top });

describe("refresh rule", () => {
  it.each([
    ["a file of this collection finished", message("completed", { collection_id: "c1", client_id: "u1" }), "listing"],
    ["search phase done, named by collection", message("colpali_completed", { collection: "c1", file_id: "u1" }), "listing"],
    ["client id on the message itself", message("DONE", { collection_id: "c1" }, { client_id: "u1" }), "listing"],
    ["graph done also refreshes the analysis", message("graphrag_completed", { collection_id: "c1", file_id: "u1" }), "listingAndGraph"],
    ["summary done", message("summary_completed", { collection_id: "c1", client_id: "u1" }), "listingAndGraph"],
    ["progress is not a completion", message("processing", { collection_id: "c1", client_id: "u1" }), "none"],
    ["another collection", message("completed", { collection_id: "c2", client_id: "u1" }), "none"],
    ["no file id: the collection's own analysis", message("graphrag_completed", { collection_id: "c1" }, { task_id: "c1" }), "none"],
    ["unparseable text", "{oops", "none"],
  ])("%s", (_name, payload, refresh) => {
    expect(refreshFor(payload, "c1")).toBe(refresh);
  });
});
