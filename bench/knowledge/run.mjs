// Knowledge base page: 5,000 files receiving 200 "task_update" messages per second, against the
// same page re-rendered at that rate with no news; then the upload of 2,000 small files. Run from
// the repository root: node bench/knowledge/run.mjs
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { withBenchPage } from "../pageBench.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

await withBenchPage("knowledge", async ({ open }) => {
  const quiet = await open("updates=0");
  const busy = await open("updates=1");
  const line = (name, r) =>
    `${name}: ${r.messages} in ${(r.totalMs / 1000).toFixed(1)} s, median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
  console.log(line("5,000 files, no updates (baseline)", quiet));
  console.log(line("5,000 files, 200 updates/s", busy));
  console.log(`median commit, updates / baseline: ${(busy.medianCommitMs / Math.max(quiet.medianCommitMs, 0.01)).toFixed(2)}x`);
  console.log(`goals: median under 4 ms ${busy.medianCommitMs < 4 ? "met" : "missed"}; no task over 50 ms ${busy.longTasks === 0 ? "met" : "missed"}`);
});

const tsx = join(here, "../../client/node_modules/.bin/tsx");
const upload = spawnSync(tsx, ["--expose-gc", join(here, "upload.mts")], { stdio: "inherit" });
process.exitCode = upload.status ?? 1;
