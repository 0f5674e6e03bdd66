import { useEffect, useState } from "react";

export const SHOWN_STEP = 40;

/**
 * Long lists draw their first cards only and grow by a step whenever the marker after them comes
 * near the visible area, so a keystroke in the search never redraws thousands of cards. A new
 * search starts again from the first step.
 */
export function useShownCount(resetKey: string, step = SHOWN_STEP) {
  const [shown, setShown] = useState({ key: resetKey, count: step });
  const count = shown.key === resetKey ? shown.count : step;
  // A callback ref: the marker comes and goes with the list, and the observer follows it.
  const [element, marker] = useState<HTMLDivElement | null>(null);

  useEffect(() => {
    if (!element || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setShown({ key: resetKey, count: count + step });
      },
      { rootMargin: "400px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [element, resetKey, count, step]);

  return { count, marker };
}
