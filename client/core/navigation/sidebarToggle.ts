import { createContext, useContext } from "react";

/** Filled by the signed-in shell's `SidebarProvider`. */
export const SidebarToggleContext = createContext<(() => void) | null>(null);

/** The toggle for screen frames; outside the signed-in shell (placeholders in isolation) it does nothing. */
export function useSidebarToggle(): () => void {
  return useContext(SidebarToggleContext) ?? noop;
}

const noop = () => {};
