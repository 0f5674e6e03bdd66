// Lists while searching: the interactions list and the Dynamic Context lists with 5,000 items
// each, a query typed letter by letter, against the same lists with 50 items, in Chromium.
// Prints the median React commit per keystroke, the longest task, and the ratio.
// Run from the repository root: node bench/lists/run.mjs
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

const QUERY = "riunione 4";
const searchBox = { inter: "Cerca nelle mie interazioni", dc: "Search in Dynamic Context" };

const outDir = mkdtempSync(join(tmpdir(), "veltrium-lists-bench-"));
const config = {
  configFile: false,
  root: join(root, "bench/lists"),
  plugins: [react(), tailwindcss()],
  logLevel: "warn",
  resolve: {
    alias: [
      { find: /^react-dom\/client$/, replacement: clientModule("react-dom/profiling.js") },
      { find: /^react\/jsx-runtime$/, replacement: clientModule("react/jsx-runtime.js") },
      { find: /^react$/, replacement: clientModule("react/index.js") },
      // The page lives outside client/, so its own bare imports are resolved there.
      { find: /^(@tanstack\/react-query|react-router)$/, replacement: clientModule("$1") },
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

  const measure = async (screen, items) => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${url}?screen=${screen}&items=${items}`);
    const box = page.getByRole("searchbox", { name: searchBox[screen] });
    await box.waitFor();
    await page.waitForTimeout(500);
    await page.evaluate(() => window.benchStart());
    for (const letter of QUERY) {
      await box.press(letter === " " ? "Space" : letter);
      await page.waitForTimeout(60);
    }
    await page.waitForTimeout(500);
    const result = await page.evaluate(() => window.benchResult());
    await page.close();
    return result;
  };

  const line = (name, r) =>
    `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
  for (const screen of ["inter", "dc"]) {
    const small = await measure(screen, 50);
    const large = await measure(screen, 5000);
    const label = screen === "inter" ? "interactions" : "Dynamic Context";
    console.log(line(`${label}, 50 items (baseline)`, small));
    console.log(line(`${label}, 5,000 items`, large));
    console.log(`median commit, 5,000 / 50: ${(large.medianCommitMs / Math.max(small.medianCommitMs, 0.01)).toFixed(2)}x`);
    console.log(`goals: median under 8 ms ${large.medianCommitMs < 8 ? "met" : "missed"}; no task over 50 ms ${large.longTasks === 0 ? "met" : "missed"}`);
  }
} finally {
  await browser?.close();
  await server?.close();
  rmSync(outDir, { recursive: true, force: true });
}
