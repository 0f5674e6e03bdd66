// Tools page while searching the registry: 2,000 registry entries, a query typed letter by letter,
// against the same page with 20 entries, in Chromium. Prints the median React commit per
// keystroke, the longest task, and the ratio. Run from the repository root: node bench/plugins/run.mjs
import { commitLine, typeQuery, withBenchPage } from "../pageBench.mjs";

const QUERY = "weather bridge";

await withBenchPage("plugins", async ({ browser, url }) => {
  const measure = async (items) => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${url}?items=${items}`);
    await page.getByRole("tab", { name: "Disponibili" }).click();
    await page.getByText(`${items} strumenti disponibili`).waitFor();
    const box = page.getByRole("searchbox", { name: "Cerca strumenti..." });
    const result = await typeQuery(page, box, QUERY);
    await page.close();
    return result;
  };

  const small = await measure(20);
  const large = await measure(2000);
  console.log(commitLine("registry search, 20 entries (baseline)", small));
  console.log(commitLine("registry search, 2,000 entries", large));
  console.log(`median commit, 2,000 / 20: ${(large.medianCommitMs / Math.max(small.medianCommitMs, 0.01)).toFixed(2)}x`);
  console.log(`goals: median under 8 ms ${large.medianCommitMs < 8 ? "met" : "missed"}; no task over 50 ms ${large.longTasks === 0 ? "met" : "missed"}`);
});
