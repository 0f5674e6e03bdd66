import { useEffect, useState } from "react";

/** Runs `run` when the page has a moment free (soon after the next frame where idle callbacks are missing). */
function whenIdle(run: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const id = requestIdleCallback(run, { timeout: 100 });
    return () => cancelIdleCallback(id);
  }
  const timer = setTimeout(run, 16);
  return () => clearTimeout(timer);
}

/**
 * How many rows to draw beyond each edge of a list's window: none when it opens, so its first frame
 * costs only what is on screen whatever the list's length, then `step` more at each idle moment up to `full`.
 */
export function useWideningOverscan(full: number, step: number): number {
  const [overscan, setOverscan] = useState(0);
  useEffect(() => {
    if (overscan >= full) return;
    return whenIdle(() => setOverscan((current) => Math.min(full, current + step)));
  }, [overscan, full, step]);
  return overscan;
}
