// Lists while searching: the interactions list and the Dynamic Context lists with 5,000 items
// each, a query typed letter by letter, against the same lists with 50 items, in Chromium.
// Prints the median React commit per keystroke, the longest task, and the ratio.
// Run from the repository root: node bench/lists/run.mjs
import { commitLine, typeQuery, withBenchPage } from "../pageBench.mjs";

const QUERY = "riunione 4";
const searchBox = { inter: "Cerca nelle mie interazioni", dc: "Search in Dynamic Context" };

await withBenchPage("lists", async ({ browser, url }) => {
  const measure = async (screen, items) => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${url}?screen=${screen}&items=${items}`);
    const box = page.getByRole("searchbox", { name: searchBox[screen] });
    await box.waitFor();
    const result = await typeQuery(page, box, QUERY);
    await page.close();
    return result;
  };

  for (const screen of ["inter", "dc"]) {
    const small = await measure(screen, 50);
    const large = await measure(screen, 5000);
    const label = screen === "inter" ? "interactions" : "Dynamic Context";
    console.log(commitLine(`${label}, 50 items (baseline)`, small));
    console.log(commitLine(`${label}, 5,000 items`, large));
    console.log(`median commit, 5,000 / 50: ${(large.medianCommitMs / Math.max(small.medianCommitMs, 0.01)).toFixed(2)}x`);
    console.log(`goals: median under 4 ms ${large.medianCommitMs < 4 ? "met" : "missed"}; no task over 50 ms ${large.longTasks === 0 ? "met" : "missed"}`);
  }
});
