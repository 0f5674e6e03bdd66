// Generation screen: following a 60-section generation whose progress arrives at 100 messages per
// second, against a 3-section one at the same rate. Run from the repository root:
// node bench/generation/run.mjs
import { commitLine, withBenchPage } from "../pageBench.mjs";

await withBenchPage("generation", async ({ open }) => {
  const small = await open("sections=3");
  const large = await open("sections=60");
  console.log(commitLine(`3 sections, ${small.messages} messages (baseline)`, small));
  console.log(commitLine(`60 sections, ${large.messages} messages`, large));
  if (large.longTasks) console.log(`long tasks began at ${large.longTaskStarts.join(", ")} ms of the run`);
  console.log(`median commit, 60 / 3 sections: ${(large.medianCommitMs / Math.max(small.medianCommitMs, 0.01)).toFixed(2)}x`);
  console.log(`goals: median under 4 ms ${large.medianCommitMs < 4 ? "met" : "missed"}; no task over 50 ms ${large.longTasks === 0 ? "met" : "missed"}`);
});
