import { useEffect, useState, type ReactNode } from "react";

const APPEAR_AFTER_MS = 1000;

/** A muted line that fades in after a second, so quick tool calls never flash it. */
export function MagicMessage({ children }: { children: ReactNode }) {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), APPEAR_AFTER_MS);
    return () => clearTimeout(timer);
  }, []);
  return (
    <div className={`text-sm text-gray-500 transition-opacity duration-300 ${shown ? "opacity-100" : "opacity-0"}`} data-testid="tool-waiting">
      {children}
    </div>
  );
}
