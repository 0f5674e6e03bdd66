// What the in-browser benchmarks share: a page folder built with the client's Vite and plugins,
// served by `vite preview`, and Debian's headless Chromium to open it.
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../", import.meta.url));
const fromClient = createRequire(join(root, "client/package.json"));

/** A package file from the client's node_modules, for aliases. */
export const clientModule = (path) => join(root, "client/node_modules", path);

/** Builds `bench/<folder>` with `aliases`, serves it, and calls `run(browser, url)`. */
export async function withBenchPage(folder, aliases, run) {
  const { build, preview } = await import(fromClient.resolve("vite"));
  const { default: react } = await import(fromClient.resolve("@vitejs/plugin-react"));
  const { default: tailwindcss } = await import(fromClient.resolve("@tailwindcss/vite"));
  const { chromium } = createRequire(join(root, "e2e/browser/package.json"))("playwright-core");
  const outDir = mkdtempSync(join(tmpdir(), `veltrium-${folder}-bench-`));
  const config = { configFile: false, root: join(root, "bench", folder), plugins: [react(), tailwindcss()], logLevel: "warn", resolve: { alias: aliases } };
  let server;
  let browser;
  try {
    await build({ ...config, build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 4000 } });
    server = await preview({ ...config, build: { outDir }, preview: { host: "127.0.0.1", port: 0 } });
    browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu"] });
    await run(browser, server.resolvedUrls.local[0]);
  } finally {
    await browser?.close();
    await server?.close();
    rmSync(outDir, { recursive: true, force: true });
  }
}
