// Builds a benchmark page (a folder with index.html and main.tsx) against the client's sources with
// React's profiling build, serves it, and opens it in headless Chromium. Each page reports through
// `window.benchResult`.
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../../", import.meta.url));
const fromClient = createRequire(join(root, "client/package.json"));
const clientModule = (path) => join(root, "client/node_modules", path);

/** Runs `measure(open)` where `open(query)` loads the page with that query and answers its result. */
export async function withBenchPage(pageDir, measure) {
  const { build, preview } = await import(fromClient.resolve("vite"));
  const { default: react } = await import(fromClient.resolve("@vitejs/plugin-react"));
  const { default: tailwindcss } = await import(fromClient.resolve("@tailwindcss/vite"));
  const { chromium } = createRequire(join(root, "e2e/browser/package.json"))("playwright-core");
  const outDir = mkdtempSync(join(tmpdir(), "veltrium-page-bench-"));
  // React's profiling build, so <Profiler> reports commit times in an optimised bundle.
  const config = {
    configFile: false,
    root: pageDir,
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
    const open = async (query) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
      page.on("pageerror", (error) => console.error("page error:", error.message));
      await page.goto(`${url}?${query}`);
      await page.waitForFunction(() => window.benchResult, undefined, { timeout: 120_000 });
      const result = await page.evaluate(() => window.benchResult);
      await page.close();
      return result;
    };
    return await measure(open);
  } finally {
    await browser?.close();
    await server?.close();
    rmSync(outDir, { recursive: true, force: true });
  }
}
