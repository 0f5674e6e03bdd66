import { useCallback, useEffect, useRef } from "react";

/** Timeouts and intervals that end with the component. */
export function useTimers() {
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const owned = timers.current;
    return () => {
      for (const timer of owned) clearTimeout(timer);
      owned.clear();
    };
  }, []);

  const later = useCallback((run: () => void, ms: number) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, ms);
    timers.current.add(timer);
  }, []);

  const every = useCallback((run: () => void, ms: number) => {
    const timer = setInterval(run, ms);
    timers.current.add(timer);
    return () => {
      clearInterval(timer);
      timers.current.delete(timer);
    };
  }, []);

  return { later, every };
}
