import { describe, expect, it } from "vitest";
import { createAttachmentStatusStore } from "./attachmentStatusStore";
import { applyTaskUpdate, emptyTaskUpdateState } from "./taskUpdate";

const message = (fields: Record<string, unknown>, status = "processing") => ({ status, task_data: { message: "Processing page 1/3", ...fields } });

describe("attachment status store", () => {
  it("never changes a record once read, and reads a new one only after a change", () => {
    const store = createAttachmentStatusStore();
    const empty = store.entries();
    store.applyMessage(message({ client_id: "a", progress: 10 }), 1);
    store.applyMessage(message({ client_id: "b", progress: 20 }), 2);
    const first = store.entries();
    expect(empty).toEqual({});
    expect(Object.keys(first)).toEqual(["a", "b"]);
    expect(store.entries()).toBe(first);

    store.applyMessage("not a message");
    expect(store.entries()).toBe(first);

    store.applyMessage(message({ client_id: "a", progress: 50 }), 3);
    store.remove("b");
    store.set("c", first.a);
    const second = store.entries();
    expect(second).not.toBe(first);
    expect(first.a.progress).toBe(10);
    expect(Object.keys(first)).toEqual(["a", "b"]);
    expect(Object.keys(second)).toEqual(["a", "c"]);
    expect(second.a.progress).toBe(50);
  });

  it("folds messages as the pure reducer does, task pairings and network-chosen keys included", () => {
    const messages = [
      message({ client_id: "__proto__", progress: 5 }, "pending"),
      { status: "processing", task_id: "t1", task_data: { client_id: "c1", progress: 10, message: "Optimizing" } },
      { status: "processing", task_id: "t1", task_data: { progress: 40, message: "Optimizing" } },
      { status: "completed", task_id: "t1", task_data: {} },
      { status: "processing", task_id: "t1", task_data: { progress: 5 } },
      message({ invocation_id: "constructor", progress: 30 }),
    ];
    const store = createAttachmentStatusStore();
    let state = emptyTaskUpdateState();
    messages.forEach((payload, i) => {
      store.applyMessage(payload, i);
      state = applyTaskUpdate(state, payload, i);
    });
    expect(store.entries()).toEqual(state.entries);
    expect(Object.keys(store.entries()).sort()).toEqual(["__proto__", "c1", "constructor"]);
    expect(store.get("toString")).toBeUndefined();
  });

  it("tells its listeners of changes only", () => {
    const store = createAttachmentStatusStore();
    let calls = 0;
    const stop = store.subscribe(() => calls++);
    store.clear();
    store.remove("missing");
    store.applyMessage({ nothing: true });
    expect(calls).toBe(0);
    store.applyMessage(message({ client_id: "a" }));
    store.clear();
    expect(calls).toBe(2);
    expect(store.entries()).toEqual({});
    stop();
    store.applyMessage(message({ client_id: "a" }));
    expect(calls).toBe(2);
  });
});
