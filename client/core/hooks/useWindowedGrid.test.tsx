import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useWindowedGrid } from "./useWindowedGrid";

const ROW_PX = 100;

function Grid({ count }: { count: number }) {
  const { gridRef, indexes, style } = useWindowedGrid<HTMLUListElement>({ count, estimateRowHeight: ROW_PX, overscan: 1 });
  return (
    <div style={{ overflowY: "auto", height: 500 }}>
      <ul ref={gridRef} aria-label="Cells" style={{ display: "grid", gridTemplateColumns: "50px 50px 50px 50px", rowGap: "10px", ...style }}>
        {indexes.map((i) => (
          <li key={i}>cell {i}</li>
        ))}
      </ul>
    </div>
  );
}

// Without layout (jsdom) rows keep their first guess and the window is the browser window's height.
describe("useWindowedGrid", () => {
  it("draws whole rows of the laid-out columns for the window only, with room for the rest", () => {
    const { getByRole, rerender } = render(<Grid count={5000} />);
    const grid = getByRole("list", { name: "Cells" });
    const cells = grid.querySelectorAll("li");
    expect(cells.length).toBeGreaterThan(0);
    expect(cells.length).toBeLessThan(100);
    expect(cells.length % 4).toBe(0);
    expect(cells[0].textContent).toBe("cell 0");
    expect(Number.parseFloat(grid.style.paddingTop)).toBe(0);
    const drawnRows = cells.length / 4;
    expect(Number.parseFloat(grid.style.paddingBottom)).toBe((1250 - drawnRows) * (ROW_PX + 10));

    rerender(<Grid count={6} />);
    expect(Array.from(grid.querySelectorAll("li"), (cell) => cell.textContent)).toEqual(["cell 0", "cell 1", "cell 2", "cell 3", "cell 4", "cell 5"]);
    expect(Number.parseFloat(grid.style.paddingBottom)).toBe(0);
  });
});
