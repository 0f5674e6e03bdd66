import { useEffect, useState } from "react";

/** True once `condition` has held for `delayMs` without interruption. */
export function useDelayedFlag(condition: boolean, delayMs: number): boolean {
  const [elapsed, setElapsed] = useState(false);
  useEffect(() => {
    if (!condition) return;
    const timer = setTimeout(() => setElapsed(true), delayMs);
    return () => {
      clearTimeout(timer);
      setElapsed(false);
    };
  }, [condition, delayMs]);
  return condition && elapsed;
}
