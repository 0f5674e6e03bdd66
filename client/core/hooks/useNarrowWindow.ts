import { useSyncExternalStore } from "react";

/** The mobile breakpoint: a window whose inner width is below this is narrow. */
export const narrowWindowPx = 768;

const subscribe = (onChange: () => void) => {
  window.addEventListener("resize", onChange);
  return () => window.removeEventListener("resize", onChange);
};

export const isNarrowWindow = () => window.innerWidth < narrowWindowPx;

/** True while the window is narrower than 768 px; follows resizing. */
export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, isNarrowWindow, () => false);
}
