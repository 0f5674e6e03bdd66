// What a windowed grid reads from the page: the box that scrolls it, its columns and gap as the
// style sheet lays them out, where it starts in that box, and how tall its drawn rows are.

export interface GridLayout {
  columns: number;
  /** Space between two rows, px. */
  rowGap: number;
  /** Where the grid starts in its scroll box's content, px. */
  offset: number;
}

const SCROLLS = new Set(["auto", "scroll", "overlay"]);

/** The nearest ancestor that scrolls vertically; the document's scroller when none does. */
export function scrollParentOf(element: HTMLElement): HTMLElement {
  for (let box = element.parentElement; box; box = box.parentElement) {
    if (SCROLLS.has(getComputedStyle(box).overflowY)) return box;
  }
  return (element.ownerDocument.scrollingElement as HTMLElement | null) ?? element.ownerDocument.documentElement;
}

/** Column count of a laid-out grid ("228px 228px 228px" is 3); 1 for anything else. */
export function columnCount(gridTemplateColumns: string): number {
  const tracks = gridTemplateColumns.trim().split(/\s+/).filter((track) => /^[\d.]+px$/.test(track));
  return Math.max(1, tracks.length);
}

export function readGridLayout(grid: HTMLElement, scroller: HTMLElement): GridLayout {
  const style = getComputedStyle(grid);
  const top = grid.getBoundingClientRect().top - scroller.getBoundingClientRect().top - scroller.clientTop + scroller.scrollTop;
  return { columns: columnCount(style.gridTemplateColumns), rowGap: Number.parseFloat(style.rowGap) || 0, offset: Math.round(top) };
}

export const sameLayout = (a: GridLayout, b: GridLayout) => a.columns === b.columns && a.rowGap === b.rowGap && a.offset === b.offset;

export interface PlacedCell {
  top: number;
  height: number;
  /** Taken out of the flow (a card leaving with an animation): not part of any row. */
  floating: boolean;
}

/** Heights of the grid's rows in order, from its cells' tops and heights; empty rows of zero height are left out. */
export function rowHeightsOf(cells: readonly PlacedCell[]): number[] {
  const rows: { top: number; height: number }[] = [];
  for (const cell of cells) {
    if (cell.floating || cell.height === 0) continue;
    const last = rows.at(-1);
    if (last && Math.abs(last.top - cell.top) < 1) last.height = Math.max(last.height, cell.height);
    else rows.push({ top: cell.top, height: cell.height });
  }
  return rows.map((row) => row.height);
}

/** The grid's cells as rowHeightsOf reads them. */
export function placedCells(grid: HTMLElement): PlacedCell[] {
  return Array.from(grid.children, (cell) => {
    const element = cell as HTMLElement;
    return { top: element.offsetTop, height: element.offsetHeight, floating: getComputedStyle(element).position === "absolute" };
  });
}
