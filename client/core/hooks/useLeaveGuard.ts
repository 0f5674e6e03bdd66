import { useCallback, useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { leavingTarget } from "../navigation/leaveGuard";

export interface LeaveGuard {
  /** Where the user asked to go while there were unsaved changes. */
  pendingTarget: string | null;
  leave: () => void;
  stay: () => void;
}

/**
 * While `dirty`, a link that leaves the screen asks first and closing or reloading the window
 * warns. Links are caught before the router sees them.
 */
export function useLeaveGuard(dirty: boolean): LeaveGuard {
  const navigate = useNavigate();
  const [pendingTarget, setPendingTarget] = useState<string | null>(null);

  useEffect(() => {
    if (!dirty) return;
    const onClick = (event: MouseEvent) => {
      const anchor = event.target instanceof Element ? event.target.closest("a") : null;
      const target = leavingTarget(event, anchor, window.location);
      if (target === null) return;
      event.preventDefault();
      event.stopPropagation();
      setPendingTarget(target);
    };
    const onUnload = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = "";
    };
    document.addEventListener("click", onClick, true);
    window.addEventListener("beforeunload", onUnload);
    return () => {
      document.removeEventListener("click", onClick, true);
      window.removeEventListener("beforeunload", onUnload);
    };
  }, [dirty]);

  const leave = useCallback(() => {
    if (pendingTarget !== null) void navigate(pendingTarget);
    setPendingTarget(null);
  }, [navigate, pendingTarget]);
  const stay = useCallback(() => setPendingTarget(null), []);
  return { pendingTarget, leave, stay };
}
