import { test } from "node:test";
import assert from "node:assert/strict";
import { Forms } from "../src/forms.ts";

test("a seed replays the same forms; over a run both forms of a task update occur and say the same", () => {
  const message = { task_id: "t", status: "processing", client_id: "c", task_data: { client_id: "c", progress: 5 } };
  const run = (seed: number) => {
    const forms = new Forms(seed);
    return Array.from({ length: 40 }, () => forms.taskUpdate(message));
  };
  assert.deepEqual(run(3), run(3));
  const sent = run(4);
  assert.ok(sent.some((p) => typeof p === "string") && sent.some((p) => typeof p === "object"));
  assert.ok(sent.some((p) => !("client_id" in (typeof p === "string" ? JSON.parse(p) : p))));
  for (const payload of sent) {
    const { client_id: _top, ...rest } = (typeof payload === "string" ? JSON.parse(payload) : payload) as typeof message;
    assert.deepEqual(rest, { task_id: "t", status: "processing", task_data: message.task_data });
  }
  assert.equal(new Forms(1).taskUpdate("text"), "text");
});
