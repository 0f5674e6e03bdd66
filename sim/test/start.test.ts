import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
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

test("bad options and an unreadable data file stop the start with a message, touching nothing", () => {
  const simDir = fileURLToPath(new URL("..", import.meta.url));
  const data = mkdtempSync(join(tmpdir(), "sim-bad-"));
  writeFileSync(join(data, "state.json"), "{ not json");
  try {
    const cases: [string[], RegExp][] = [
      [["--appliance-port", "many"], /--appliance-port needs a non-negative integer/],
      [["--no-such-option"], /Unknown option/],
      [["--appliance-port", "0", "--account-port", "0", "--data", data], /cannot read .*state\.json/],
    ];
    for (const [args, message] of cases) {
      const run = spawnSync("npm", ["--prefix", simDir, "start", "--silent", "--", ...args], { encoding: "utf8" });
      assert.equal(run.status, 2, args.join(" "));
      assert.match(run.stderr, message);
      assert.equal(run.stdout, "");
    }
    assert.equal(readFileSync(join(data, "state.json"), "utf8"), "{ not json");
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
});
