import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type RefCallback } from "react";
import { placedCells, readGridLayout, rowHeightsOf, sameLayout, scrollParentOf, type GridLayout } from "../ui/gridLayout";

export interface WindowedGridOptions {
  /** Cells in the grid. */
  count: number;
  /** First guess at a row's height, gap excluded; drawn rows are then measured. */
  estimateRowHeight: number;
  /** Rows drawn beyond each edge of the visible area. */
  overscan?: number;
}

export interface WindowedGrid<T extends HTMLElement> {
  /** For the grid element itself (a CSS grid whose direct children are the cells). */
  gridRef: RefCallback<T>;
  /** Indexes of the cells to draw, in order. */
  indexes: number[];
  /** Room for the rows not drawn, above and below the drawn ones. */
  style: CSSProperties;
}

const FIRST_LAYOUT: GridLayout = { columns: 1, rowGap: 0, offset: 0 };

/**
 * A CSS grid of which only the rows in and near the visible area are drawn. Its columns and gaps stay
 * the style sheet's (read back from the laid-out grid), it scrolls with the box that scrolls it, and
 * each drawn row is measured, so the look and the focus order are those of the full grid.
 */
export function useWindowedGrid<T extends HTMLElement>({ count, estimateRowHeight, overscan = 2 }: WindowedGridOptions): WindowedGrid<T> {
  const gridElement = useRef<T | null>(null);
  // The grid comes and goes with what its screen shows; the observers below follow it.
  const [grid, setGrid] = useState<T | null>(null);
  const gridRef = useCallback((element: T | null) => {
    gridElement.current = element;
    setGrid(element);
  }, []);
  const scroller = useRef<{ grid: T; box: HTMLElement } | null>(null);
  const [layout, setLayout] = useState(FIRST_LAYOUT);
  const scrollBox = () => {
    const element = gridElement.current;
    if (!element) return null;
    if (scroller.current?.grid !== element) scroller.current = { grid: element, box: scrollParentOf(element) };
    return scroller.current.box;
  };

  // The app is not built with the React Compiler, which is what this warning is about.
  // eslint-disable-next-line react-hooks/incompatible-library
  const rows = useVirtualizer({
    count: Math.ceil(count / layout.columns),
    getScrollElement: scrollBox,
    estimateSize: () => estimateRowHeight,
    gap: layout.rowGap,
    scrollMargin: layout.offset,
    overscan,
    initialRect: { width: 0, height: typeof window === "undefined" ? 0 : window.innerHeight },
    // A box not laid out yet (or without layout at all) still shows a window's worth of rows.
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { ...rect, height: window.innerHeight })),
  });
  const drawn = rows.getVirtualItems();

  const remeasure = () => {
    const element = gridElement.current;
    const box = scrollBox();
    if (!element || !box) return;
    const next = readGridLayout(element, box);
    setLayout((current) => (sameLayout(current, next) ? current : next));
  };

  // Where the grid sits and how many columns it has; the observer below follows later changes.
  useLayoutEffect(remeasure, [grid]);

  // Rows newly drawn are measured once they are laid out; rows drawn before keep their measure.
  const firstRow = drawn[0]?.index ?? -1;
  const lastRow = drawn.at(-1)?.index ?? -1;
  useLayoutEffect(() => {
    if (!grid) return;
    const heights = rowHeightsOf(placedCells(grid));
    if (heights.length !== drawn.length) return;
    heights.forEach((height, i) => rows.resizeItem(drawn[i].index, height));
    // The rows drawn are what firstRow, lastRow, count and columns say.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [grid, firstRow, lastRow, count, layout.columns]);

  // A wider or narrower window changes the columns; content growing above the grid moves it.
  useEffect(() => {
    const box = scrollBox();
    if (!grid || !box || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(remeasure);
    for (let element: HTMLElement | null = grid; element && element !== box; element = element.parentElement) observer.observe(element);
    return () => observer.disconnect();
    // The observer reads the latest box itself.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [grid]);

  const indexes: number[] = [];
  for (const row of drawn) {
    const end = Math.min(count, (row.index + 1) * layout.columns);
    for (let i = row.index * layout.columns; i < end; i++) indexes.push(i);
  }
  const first = drawn[0];
  const last = drawn.at(-1);
  const style: CSSProperties = {
    paddingTop: first ? first.start - layout.offset : 0,
    paddingBottom: last ? Math.max(0, rows.getTotalSize() - (last.end - layout.offset)) : 0,
  };
  return { gridRef, indexes, style };
}
