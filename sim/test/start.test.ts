import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { startSim } from "./harness.ts";

test("start contract: first line names both servers, both answer, SIGTERM exits 0", async () => {
  const sim = await startSim();
  const first = JSON.parse(sim.firstLine);
  assert.match(first.appliance, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.match(first.account, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.notEqual(first.appliance, first.account);
  assert.equal((await fetch(`${first.appliance}/health`)).status, 200);
  assert.equal((await fetch(`${first.account}/`)).status, 200);
  assert.equal(await sim.stop(), 0);
});

test("a bad option stops the start with a message and a non-zero exit", () => {
  const dir = fileURLToPath(new URL("..", import.meta.url));
  const run = spawnSync("npm", ["--prefix", dir, "start", "--silent", "--", "--appliance-port", "many"], { encoding: "utf8" });
  assert.notEqual(run.status, 0);
  assert.match(run.stderr, /--appliance-port needs a non-negative integer/);
  assert.equal(run.stdout, "");
});
