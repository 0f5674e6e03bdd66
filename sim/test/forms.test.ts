import { test } from "node:test";
import assert from "node:assert/strict";
import { Pipeline } from "../src/appliance/pipeline.ts";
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

test("jobs side by side speak in an order the seed picks, each job's own messages in sequence", () => {
  const firstSpeakers = new Set<string>();
  for (let seed = 1; seed <= 20; seed++) {
    const pipeline = new Pipeline(0, true, new Forms(seed));
    const heard: string[] = [];
    pipeline.emit = (event, payload) => event === "task_update" && heard.push(String(payload));
    function* job(name: string) {
      yield `${name}1`;
      yield `${name}2`;
    }
    pipeline.add(job("a"));
    pipeline.add(job("b"));
    pipeline.step(3);
    assert.deepEqual([...heard].sort(), ["a1", "a2", "b1", "b2"]);
    assert.ok(heard.indexOf("a1") < heard.indexOf("a2") && heard.indexOf("b1") < heard.indexOf("b2"));
    assert.equal(pipeline.running, 0);
    firstSpeakers.add(heard[0][0]);
  }
  assert.deepEqual([...firstSpeakers].sort(), ["a", "b"]);
});
