import { describe, expect, test } from "vitest";
import type { InvocationRecord } from "../../core/transport/catalogue";
import { contextSlots, registrationOf, slotView, takenIntoCollection } from "./contextFiles";

const record = (status: string): InvocationRecord => ({ id: "g", files: [{ id: "r1", fileRef: "slot", fileId: "f1", file: { name: "dati.pdf", status } }] });

describe("context file slots", () => {
  test("only non-static links take files; a rich-text description reads as its text", () => {
    const template = {
      id: "t", name: "T", createdAt: new Date(),
      DocumentTemplateOnVector: [
        { id: "a", static: false, Vector: { id: "v1", desc: [{ type: "p", children: [{ text: "Dati " }, { text: "del trimestre" }] }] } },
        { id: "b", static: true, Vector: { id: "v2", desc: "Contratti" } },
      ],
    };
    expect(contextSlots(template)).toEqual([{ slotId: "a", collectionId: "v1", description: "Dati del trimestre" }]);
    expect(contextSlots({ id: "t", name: "T", createdAt: new Date() })).toEqual([]);
  });

  test.each([
    ["empty", undefined, undefined, { fileName: null, loading: false, failed: false }],
    ["being sent", undefined, { fileName: "x.pdf", loading: true }, { fileName: "x.pdf", loading: true, failed: false }],
    ["sent, not yet in the record", undefined, { fileName: "x.pdf", loading: false }, { fileName: "x.pdf", loading: true, failed: false }],
    ["processing on the appliance", record("loading"), undefined, { fileName: "dati.pdf", loading: true, failed: false }],
    ["ready", record("DONE"), undefined, { fileName: "dati.pdf", loading: false, failed: false }],
    ["ready (other spelling)", record("complete"), undefined, { fileName: "dati.pdf", loading: false, failed: false }],
    ["failed", record("ERROR"), undefined, { fileName: "dati.pdf", loading: false, failed: true }],
    ["sending failed, nothing in the record", undefined, { fileName: "x.pdf", loading: false, failed: true }, { fileName: "x.pdf", loading: false, failed: true }],
    ["sending failed after the record listed it as loading", record("loading"), { fileName: "x.pdf", loading: false, failed: true }, { fileName: "x.pdf", loading: false, failed: true }],
    ["being removed", record("DONE"), { fileName: null, loading: false }, { fileName: null, loading: false, failed: false }],
  ] as const)("%s", (_, stored, local, expected) => {
    expect(slotView("slot", stored, local)).toEqual(expected);
  });

  test("a file whose answer was lost is found by slot and file id, and counts as taken once its status left the registered one", () => {
    expect(registrationOf(record("loading"), "slot", "f1")?.id).toBe("r1");
    expect(registrationOf(record("loading"), "slot", "f2")).toBeUndefined();
    expect(registrationOf(record("loading"), "other", "f1")).toBeUndefined();
    expect(registrationOf(null, "slot", "f1")).toBeUndefined();
    expect(["loading", "processing", "DONE", "ERROR"].map((status) => takenIntoCollection(registrationOf(record(status), "slot", "f1")))).toEqual([false, true, true, true]);
    expect(takenIntoCollection(undefined)).toBe(false);
  });
});
