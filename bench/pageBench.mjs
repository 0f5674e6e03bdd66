// What the in-browser benchmarks share: a page folder under bench/ built with the client's Vite and
// plugins against React's profiling build (so <Profiler> reports commit times in an optimised
// bundle), served by `vite preview`, and Debian's headless Chromium to open it.
// BENCH_MINIFY=0 keeps the bundle unminified, for a readable CPU profile.
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { buildSettings } from "../scripts/build-defaults.mjs";

const root = fileURLToPath(new URL("../", import.meta.url));
const fromClient = createRequire(join(root, "client/package.json"));
const { chromium } = createRequire(join(root, "e2e/browser/package.json"))("playwright-core");

/** A package file from the client's node_modules, for aliases. */
export const clientModule = (path) => join(root, "client/node_modules", path);

const profilingAliases = [
  { find: /^react-dom\/client$/, replacement: clientModule("react-dom/profiling.js") },
  { find: /^react\/jsx-runtime$/, replacement: clientModule("react/jsx-runtime.js") },
  { find: /^react$/, replacement: clientModule("react/index.js") },
  // The pages live outside client/, so their own bare imports are resolved there.
  { find: /^(@tanstack\/react-query|react-router)$/, replacement: clientModule("$1") },
];

export const launchBrowser = () =>
  chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu"] });

/**
 * Builds `bench/<folder>` (`aliases` go before the profiling build's), serves it, and calls
 * `run({ browser, url, open })`; `open(query)` loads the page with that query in a new tab and
 * answers what the page reports in `window.benchResult`.
 */
export async function withBenchPage(folder, run, { aliases = [] } = {}) {
  const { build, preview } = await import(fromClient.resolve("vite"));
  const { default: react } = await import(fromClient.resolve("@vitejs/plugin-react"));
  const { default: tailwindcss } = await import(fromClient.resolve("@tailwindcss/vite"));
  const settings = buildSettings();
  const outDir = mkdtempSync(join(tmpdir(), `veltrium-${folder}-bench-`));
  const config = {
    configFile: false,
    root: join(root, "bench", folder),
    plugins: [react(), tailwindcss()],
    logLevel: "warn",
    resolve: { alias: [...aliases, ...profilingAliases] },
    // What the client's build writes in for its settings, which the pages' modules read when they load.
    define: { __BUILD_SETTINGS__: JSON.stringify({ accountUrl: settings.ACCOUNT_URL, boxHost: settings.BOX_HOST, logoUrl: settings.LOGO_URL }) },
  };
  let server;
  let browser;
  try {
    await build({ ...config, build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 4000, minify: process.env.BENCH_MINIFY !== "0" } });
    server = await preview({ ...config, build: { outDir }, preview: { host: "127.0.0.1", port: 0 } });
    const url = server.resolvedUrls.local[0];
    browser = await launchBrowser();
    const open = async (query) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
      page.on("pageerror", (error) => console.error("page error:", error.message));
      await page.goto(`${url}?${query}`);
      await page.waitForFunction(() => window.benchResult, undefined, { timeout: 300_000 });
      const result = await page.evaluate(() => window.benchResult);
      await page.close();
      return result;
    };
    return await run({ browser, url, open });
  } finally {
    await browser?.close();
    await server?.close();
    rmSync(outDir, { recursive: true, force: true });
  }
}

/** Types `query` into `box` letter by letter, 60 ms apart, and answers the page's keystroke record. */
export async function typeQuery(page, box, query) {
  await page.waitForTimeout(500);
  await page.evaluate(() => window.benchStart());
  for (const letter of query) {
    await box.press(letter === " " ? "Space" : letter);
    await page.waitForTimeout(60);
  }
  await page.waitForTimeout(500);
  return page.evaluate(() => window.benchResult());
}

export function commitLine(name, r) {
  // A page that drew nothing would meet every goal.
  if (!r.commits) throw new Error(`${name}: no commit was recorded, so nothing was measured`);
  return `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
}
