import { useCallback, useContext, useEffect, useRef, useState } from "react";
import { UNSAFE_NavigationContext } from "react-router";

type Navigator = { push: (...args: never[]) => void; replace: (...args: never[]) => void };

/** Makes `navigator` hand each navigation to `hold` instead of going; answers the undo. */
function holdNavigations<N extends Navigator>(navigator: N, hold: (go: () => void) => void): () => void {
  const { push, replace } = navigator;
  const held =
    <F extends (...args: never[]) => void>(navigate: F) =>
    (...args: Parameters<F>) =>
      hold(() => navigate.apply(navigator, args));
  navigator.push = held(push) as N["push"];
  navigator.replace = held(replace) as N["replace"];
  return () => {
    navigator.push = push;
    navigator.replace = replace;
  };
}

export type LeaveGuard = {
  /** True while a navigation waits for the user's answer. */
  asking: boolean;
  stay: () => void;
  leave: () => void;
  /** Runs `go` (a deliberate navigation such as signing out) without asking. */
  allow: (go: () => void) => void;
};

/**
 * While `dirty`, navigations inside the app wait for the user's answer, and closing or reloading
 * the window asks through the webview.
 */
export function useLeaveGuard(dirty: boolean): LeaveGuard {
  const { navigator } = useContext(UNSAFE_NavigationContext);
  const [pending, setPending] = useState<(() => void) | null>(null);
  const allowed = useRef(false);

  useEffect(() => {
    if (!dirty) return;
    const release = holdNavigations(navigator, (go) => {
      if (allowed.current) go();
      else setPending(() => go);
    });
    const warn = (event: BeforeUnloadEvent) => event.preventDefault();
    window.addEventListener("beforeunload", warn);
    return () => {
      release();
      window.removeEventListener("beforeunload", warn);
    };
  }, [dirty, navigator]);

  const allow = useCallback((go: () => void) => {
    allowed.current = true;
    try {
      go();
    } finally {
      allowed.current = false;
    }
  }, []);

  return {
    asking: pending !== null,
    stay: () => setPending(null),
    leave: () => {
      const go = pending;
      setPending(null);
      if (go) allow(go);
    },
    allow,
  };
}
