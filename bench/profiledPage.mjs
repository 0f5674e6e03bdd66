// Builds one benchmark page (a folder with index.html) with React's profiling build, serves it
// with `vite preview` and opens headless Chromium, for the page benchmarks.
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../", import.meta.url));
const fromClient = createRequire(join(root, "client/package.json"));
const clientModule = (path) => join(root, "client/node_modules", path);

/** Runs `measure(url, browser)` against the built page in `folder` (relative to bench/). */
export async function withProfiledPage(folder, measure) {
  const { build, preview } = await import(fromClient.resolve("vite"));
  const { default: react } = await import(fromClient.resolve("@vitejs/plugin-react"));
  const { default: tailwindcss } = await import(fromClient.resolve("@tailwindcss/vite"));
  const { chromium } = createRequire(join(root, "e2e/browser/package.json"))("playwright-core");
  const outDir = mkdtempSync(join(tmpdir(), "veltrium-bench-"));
  // React's profiling build, so <Profiler> reports commit times in an optimised bundle.
  const config = {
    configFile: false,
    root: join(root, "bench", folder),
    plugins: [react(), tailwindcss()],
    logLevel: "warn",
    resolve: {
      alias: [
        { find: /^react-dom\/client$/, replacement: clientModule("react-dom/profiling.js") },
        { find: /^react\/jsx-runtime$/, replacement: clientModule("react/jsx-runtime.js") },
        { find: /^react$/, replacement: clientModule("react/index.js") },
        // The pages live outside client/, so their own bare imports are resolved there.
        { find: /^(@tanstack\/react-query|react-router)$/, replacement: clientModule("$1") },
      ],
    },
  };
  let server;
  let browser;
  try {
    await build({ ...config, build: { outDir, emptyOutDir: true } });
    server = await preview({ ...config, build: { outDir }, preview: { host: "127.0.0.1", port: 0 } });
    browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu"] });
    return await measure(server.resolvedUrls.local[0], browser);
  } finally {
    await browser?.close();
    await server?.close();
    rmSync(outDir, { recursive: true, force: true });
  }
}

export const commitLine = (name, r) =>
  `${name}: median commit ${r.medianCommitMs.toFixed(2)} ms over ${r.commits} commits (longest ${r.longestCommitMs.toFixed(1)} ms), longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms)`;
