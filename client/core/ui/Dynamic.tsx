import type { SVGProps } from "react";

type Shape = Omit<SVGProps<SVGCircleElement>, "cx" | "cy" | "r">;

const DOTS: readonly (readonly [number, number])[] = [
  [10.5, 2.5],
  [16.5, 4.5],
  [18.5, 10.5],
  [16.5, 16.5],
  [10.5, 18.5],
  [4.5, 16.5],
  [2.5, 10.5],
  [4.5, 4.5],
];

/** The Dynamic Context mark: a ring with eight dots on it; the caller styles ring and dots. */
export function Dynamic({
  circle,
  dot,
  ...svg
}: { circle?: Shape; dot?: Shape } & Omit<SVGProps<SVGSVGElement>, "viewBox">) {
  return (
    <svg viewBox="0 0 21 21" fill="none" aria-hidden="true" {...svg}>
      <circle cx={10.5} cy={10.5} r={8} {...circle} />
      {DOTS.map(([cx, cy]) => (
        <circle key={`${cx},${cy}`} cx={cx} cy={cy} r={2} {...dot} />
      ))}
    </svg>
  );
}
