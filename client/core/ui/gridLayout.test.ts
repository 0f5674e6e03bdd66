import { describe, expect, it } from "vitest";
import { columnCount, rowHeightsOf, scrollParentOf } from "./gridLayout";

describe("grid layout as read back from the page", () => {
  it.each([
    ["228px 228px 228px 228.5px", 4],
    ["220px", 1],
    ["none", 1],
    ["", 1],
    ["repeat(auto-fill, minmax(220px, 1fr))", 1],
  ])("%j has %i columns", (tracks, columns) => {
    expect(columnCount(tracks)).toBe(columns);
  });

  it("groups cells into rows by their top, the tallest cell giving the row's height", () => {
    const cell = (top: number, height: number, floating = false) => ({ top, height, floating });
    expect(rowHeightsOf([cell(0, 74), cell(0, 90), cell(0.4, 74), cell(106, 74), cell(106, 74)])).toEqual([90, 74]);
  });

  it("leaves out cells leaving with an animation and cells not laid out", () => {
    const cell = (top: number, height: number, floating = false) => ({ top, height, floating });
    expect(rowHeightsOf([cell(0, 74), cell(30, 74, true), cell(90, 0), cell(90, 60)])).toEqual([74, 60]);
    expect(rowHeightsOf([])).toEqual([]);
  });

  it("scrolls with the nearest box that scrolls vertically, else with the document", () => {
    document.body.innerHTML = `<main style="overflow-y: auto"><div style="overflow-x: auto"><ul id="grid"></ul></div></main><ul id="loose"></ul>`;
    const grid = document.getElementById("grid") as HTMLElement;
    expect(scrollParentOf(grid).tagName).toBe("MAIN");
    expect(scrollParentOf(document.getElementById("loose") as HTMLElement)).toBe(document.scrollingElement ?? document.documentElement);
  });
});
