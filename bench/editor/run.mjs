// Document editor: typing into a 200-page document (about 100,000 words with headings, lists and
// tables) while automatic saving runs, against the same typing into a one-page document; then a
// copilot answer streamed into the long document at 50 tokens per second. In Chromium.
// Run from the repository root: node bench/editor/run.mjs
import { clientModule, withBenchPage } from "../pageBench.mjs";

// The page's own imports resolve to the client's packages, the same copies the client's modules use.
const aliases = [
  { find: /^react-dom\/client$/, replacement: clientModule("react-dom/client.js") },
  { find: /^@tiptap\/react$/, replacement: clientModule("@tiptap/react") },
];
const TEXT = "Il copilota aiuta a scrivere documenti lunghi senza perdere nulla. ";

await withBenchPage(
  "editor",
  async ({ browser, url }) => {
    const open = async (pages) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
      await page.goto(`${url}?pages=${pages}`);
      await page.waitForFunction(() => window.benchEditor, undefined, { timeout: 120_000 });
      await page.locator(".document-page").click({ position: { x: 40, y: 40 } });
      await page.waitForTimeout(2500);
      return page;
    };
    const typing = async (pages) => {
      const page = await open(pages);
      await page.evaluate(() => window.bench.start());
      // Three bursts with a quiet period between them, so the saves run between and after them.
      for (let burst = 0; burst < 3; burst++) {
        await page.keyboard.type(TEXT, { delay: 30 });
        await page.waitForTimeout(2300);
      }
      const result = await page.evaluate(() => window.bench.finish());
      await page.close();
      return result;
    };

    const short = await typing(1);
    const long = await typing(200);
    const line = (name, r) =>
      `${name}: median key to frame ${r.medianFrameMs.toFixed(1)} ms over ${r.keys} keys, longest task ${r.longestTaskMs.toFixed(0)} ms (${r.longTasks} over 50 ms), ${r.saves} saves`;
    console.log(line("one page (baseline)", short));
    console.log(line("200 pages", long));
    console.log(`median key to frame, 200 pages / one page: ${(long.medianFrameMs / Math.max(short.medianFrameMs, 0.1)).toFixed(2)}x`);

    const page = await open(200);
    await page.evaluate(() => window.bench.streamCopilot(250));
    const stream = await page.evaluate(() => window.bench.finish());
    await page.close();
    console.log(`copilot, 250 tokens at 50/s into 200 pages: longest task ${stream.longestTaskMs.toFixed(0)} ms (${stream.longTasks} over 50 ms)`);
    console.log(
      `goals: median under 16 ms ${long.medianFrameMs < 16 ? "met" : "missed"}; no task over 50 ms while typing ${long.longTasks === 0 ? "met" : "missed"}; ` +
        `while streaming ${stream.longTasks === 0 ? "met" : "missed"}`,
    );
  },
  { aliases },
);
