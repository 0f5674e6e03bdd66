import type { ReactNode } from "react";
import { useDelayedFlag } from "../../core/hooks/useDelayedFlag";

const APPEAR_AFTER_MS = 1000;

/** A muted line that fades in after a second, so quick tool calls never flash it. */
export function MagicMessage({ children }: { children: ReactNode }) {
  const shown = useDelayedFlag(true, APPEAR_AFTER_MS);
  return (
    <div className={`text-sm text-gray-500 transition-opacity duration-300 ${shown ? "opacity-100" : "opacity-0"}`} data-testid="tool-waiting">
      {children}
    </div>
  );
}
