import { useCallback, useMemo, useRef, useState } from "react";

/**
 * Which rows have an operation running, and which one. `start` refuses a row that is already
 * busy, so two quick clicks never start two operations on the same plugin.
 */
export function useBusyIds<Operation = true>() {
  const running = useRef(new Set<string>());
  const [shown, setShown] = useState<ReadonlyMap<string, Operation>>(new Map());

  const start = useCallback((id: string, operation: Operation) => {
    if (running.current.has(id)) return false;
    running.current.add(id);
    setShown((previous) => new Map(previous).set(id, operation));
    return true;
  }, []);

  const finish = useCallback((id: string) => {
    running.current.delete(id);
    setShown((previous) => {
      const next = new Map(previous);
      next.delete(id);
      return next;
    });
  }, []);

  return useMemo(() => ({ shown, start, finish }), [shown, start, finish]);
}
