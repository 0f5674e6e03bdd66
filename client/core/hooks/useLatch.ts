import { useState } from "react";

/** True from the first render where `condition` held for this `key`, whatever it becomes afterwards. */
export function useLatch(condition: boolean, key: string): boolean {
  const [latchedFor, setLatchedFor] = useState<string | null>(condition ? key : null);
  if (condition && latchedFor !== key) setLatchedFor(key);
  return latchedFor === key || condition;
}
