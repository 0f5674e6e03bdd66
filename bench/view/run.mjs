// Chat view while streaming: a long answer into a chat that already holds 1,000 messages, against
// the same answer into an empty chat, in Chromium. Prints the median React commit per frame and
// the longest task of each, and the ratio. Run from the repository root: node bench/view/run.mjs
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../../", import.meta.url));
const fromClient = createRequire(join(root, "client/package.json"));
const { build, preview } = await import(fromClient.resolve("vite"));
const { default: react } = await import(fromClient.resolve("@vitejs/plugin-react"));
const { default: tailwindcss } = await import(fromClient.resolve("@tailwindcss/vite"));
const clientModule = (path) => join(root, "client/node_modules", path);
const { chromium } = createRequire(join(root, "e2e/browser/package.json"))("playwright-core");

const outDir = mkdtempSync(join(tmpdir(), "veltrium-view-bench-"));
// React's profiling build, so <Profiler> reports commit times in an optimised bundle.
const config = {
  configFile: false,
  root: join(root, "bench/view"),
  plugins: [react(), tailwindcss()],
  logLevel: "warn",
  resolve: {
    alias: [
      { find: /^react-dom\/client$/, replacement: clientModule("react-dom/profiling.js") },
      { find: /^react\/jsx-runtime$/, replacement: clientModule("react/jsx-runtime.js") },
      { find: /^react$/, replacement: clientModule("react/index.js") },
    ],
  },
};
let server;
let browser;
try {
  await build({ ...config, build: { outDir, emptyOutDir: true } });
  server = await preview({ ...config, build: { outDir }, preview: { host: "127.0.0.1", port: 0 } });
  const url = server.resolvedUrls.local[0];
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu"] });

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
  const full = await measure(Number(process.env.VIEW_MESSAGES ?? 1000));
  const line = (name, r) =>
    `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
  console.log(line("empty chat (baseline)", empty));
  console.log(line("1,000 messages", full));
  for (const [name, r] of [["empty", empty], ["1,000", full]]) {
    if (r.longTaskAt.length > 0) console.log(`long tasks (${name}), ms after the send / duration: ${r.longTaskAt.map(([at, ms]) => `${at}/${ms}`).join(" ")}`);
  }
  console.log(`median commit, 1,000 messages / empty: ${(full.medianCommitMs / Math.max(empty.medianCommitMs, 0.01)).toFixed(2)}x`);
  console.log(`goals: median under 4 ms ${full.medianCommitMs < 4 ? "met" : "missed"}; no task over 50 ms ${full.longTasks === 0 ? "met" : "missed"}`);
} finally {
  await browser?.close();
  await server?.close();
  rmSync(outDir, { recursive: true, force: true });
}
