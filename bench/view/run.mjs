// Chat view in Chromium, each figure against an empty chat measured in the same run:
// - streaming a long answer into chats of 1,000 and 10,000 messages: the median React commit per
//   frame, the longest task, and whether the list followed the answer to its end;
// - opening a 10,000-message chat: from the data being there to the frame showing its end, against
//   an empty chat and one of 6 messages (as many as the window shows);
// - the renderer's memory with that chat open (private memory of its process, after a collection).
// Run from the repository root: node bench/view/run.mjs
import { readFileSync } from "node:fs";
import { launchBrowser, withBenchPage } from "../pageBench.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

await withBenchPage("view", async ({ browser, url }) => {
  const load = async (on, query) => {
    const page = await on.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${url}?${query}`);
    await page.waitForFunction(() => window.benchResult, undefined, { timeout: 300_000 });
    const result = await page.evaluate(() => window.benchResult);
    if (result.status !== "ready") throw new Error(`the answer ended in ${result.status}`);
    return { page, result };
  };
  const stream = async (messages) => {
    const { page, result } = await load(browser, `messages=${messages}`);
    await page.close();
    return result;
  };
  // A browser of its own, so its one renderer holds only this page.
  const open = async (messages) => {
    const own = await launchBrowser();
    try {
      const { page, result } = await load(own, `messages=${messages}&open`);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("HeapProfiler.collectGarbage");
      const system = await own.newBrowserCDPSession();
      const { processInfo } = await system.send("SystemInfo.getProcessInfo");
      let kb = 0;
      for (const { id } of processInfo.filter((process) => process.type === "renderer")) {
        const rollup = readFileSync(`/proc/${id}/smaps_rollup`, "utf8");
        for (const field of ["Private_Clean", "Private_Dirty"]) kb += Number(rollup.match(new RegExp(`^${field}:\\s+(\\d+)`, "m"))[1]);
      }
      return { ...result, memoryMb: kb / 1024 };
    } finally {
      await own.close();
    }
  };

  const empty = await stream(0);
  const runs = [
    ["1,000 messages", await stream(1000)],
    ["10,000 messages", await stream(10_000)],
  ];
  const line = (name, r) =>
    `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)${r.followed ? "" : ", DID NOT FOLLOW the answer to its end"}`;
  console.log(line("streaming, empty chat (baseline)", empty));
  for (const [name, r] of runs) console.log(line(`streaming, ${name}`, r));
  for (const [name, r] of [["empty", empty], ...runs]) {
    if (r.longTaskAt.length > 0) console.log(`first long tasks (${name}), ms after the send / duration: ${r.longTaskAt.slice(0, 12).map(([at, ms]) => `${at}/${ms}`).join(" ")}`);
  }
  const full = runs.at(-1)[1];
  console.log(`median commit, 10,000 messages / empty: ${(full.medianCommitMs / Math.max(empty.medianCommitMs, 0.01)).toFixed(2)}x`);

  // One cold open varies by ±30 %: each size is opened 5 times, interleaved, and the medians compared.
  const opens = { 0: [], 6: [], 10_000: [] };
  for (let i = 0; i < 5; i++) for (const size of Object.keys(opens)) opens[size].push(await open(Number(size)));
  const [openedEmpty, openedShort, opened] = Object.values(opens).map((samples) => ({
    openMs: median(samples.map((sample) => sample.openMs)),
    memoryMb: median(samples.map((sample) => sample.memoryMb)),
  }));
  console.log(
    `opening (median of 5): empty chat ${openedEmpty.openMs.toFixed(0)} ms (baseline), 6 messages ${openedShort.openMs.toFixed(0)} ms, ` +
      `10,000 messages ${opened.openMs.toFixed(0)} ms (${(opened.openMs / openedEmpty.openMs).toFixed(2)}x the empty chat, ${(opened.openMs / openedShort.openMs).toFixed(2)}x 6 messages)`,
  );
  console.log(`renderer memory: empty chat ${openedEmpty.memoryMb.toFixed(1)} MB (baseline), 10,000 messages ${opened.memoryMb.toFixed(1)} MB (${(opened.memoryMb / openedEmpty.memoryMb).toFixed(2)}x)`);
  const goal = (met) => (met ? "met" : "missed");
  console.log(
    `goals at 10,000 messages: median commit under 4 ms ${goal(full.medianCommitMs < 4)}; no task over 50 ms ${goal(full.longTasks === 0)} ` +
      `(the empty chat had ${empty.longTasks}: tasks that long come from the machine's load, not the chat, when both counts are alike); ` +
      `follows the answer ${goal(runs.every(([, r]) => r.followed) && empty.followed)}; bottom drawn within 300 ms ${goal(opened.openMs <= 300)}; memory under 2x ${goal(opened.memoryMb < 2 * openedEmpty.memoryMb)}`,
  );
});
