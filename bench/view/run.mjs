// Chat view while streaming: a long answer into a chat that already holds 1,000 messages, against
// the same answer into an empty chat, in Chromium. Prints the median React commit per frame and
// the longest task of each, and the ratio. Run from the repository root: node bench/view/run.mjs
import { clientModule, withBenchPage } from "../pageBench.mjs";

// React's profiling build, so <Profiler> reports commit times in an optimised bundle.
const aliases = [
  { find: /^react-dom\/client$/, replacement: clientModule("react-dom/profiling.js") },
  { find: /^react\/jsx-runtime$/, replacement: clientModule("react/jsx-runtime.js") },
  { find: /^react$/, replacement: clientModule("react/index.js") },
];
await withBenchPage("view", aliases, async (browser, url) => {
  const measure = async (messages) => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${url}?messages=${messages}`);
    await page.waitForFunction(() => window.benchResult, undefined, { timeout: 120_000 });
    const result = await page.evaluate(() => window.benchResult);
    await page.close();
    if (result.status !== "ready") throw new Error(`the answer ended in ${result.status}`);
    return result;
  };

  const empty = await measure(0);
  const full = await measure(1000);
  const line = (name, r) =>
    `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
  console.log(line("empty chat (baseline)", empty));
  console.log(line("1,000 messages", full));
  for (const [name, r] of [["empty", empty], ["1,000", full]]) {
    if (r.longTaskAt.length > 0) console.log(`long tasks (${name}), ms after the send / duration: ${r.longTaskAt.map(([at, ms]) => `${at}/${ms}`).join(" ")}`);
  }
  console.log(`median commit, 1,000 messages / empty: ${(full.medianCommitMs / Math.max(empty.medianCommitMs, 0.01)).toFixed(2)}x`);
  console.log(`goals: median under 4 ms ${full.medianCommitMs < 4 ? "met" : "missed"}; no task over 50 ms ${full.longTasks === 0 ? "met" : "missed"}`);
});
