import { useSyncExternalStore } from "react";

/** Windows narrower than this show the sidebar as a drawer. */
export const MOBILE_BREAKPOINT = 768;

const subscribe = (onChange: () => void) => {
  window.addEventListener("resize", onChange);
  return () => window.removeEventListener("resize", onChange);
};

const isNarrow = () => window.innerWidth < MOBILE_BREAKPOINT;

export function useIsMobile(): boolean {
  return useSyncExternalStore(subscribe, isNarrow, () => false);
}
