import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { SidebarToggleContext } from "../../core/navigation/sidebarToggle";
import { isSidebarShortcut } from "./sidebarShortcut";
import { useNarrowWindow } from "../../core/hooks/useNarrowWindow";

export type SidebarState = {
  /** The wide-window column; closed at every start. */
  open: boolean;
  setOpen: (open: boolean) => void;
  /** The narrow-window drawer. */
  openMobile: boolean;
  setOpenMobile: (open: boolean) => void;
  isMobile: boolean;
  toggleSidebar: () => void;
};

const SidebarContext = createContext<SidebarState | null>(null);

export function SidebarProvider({ children }: { children: ReactNode }) {
  const isMobile = useNarrowWindow();
  const [open, setOpen] = useState(false);
  const [openMobile, setOpenMobile] = useState(false);

  const toggleSidebar = useCallback(() => {
    if (isMobile) setOpenMobile((current) => !current);
    else setOpen((current) => !current);
  }, [isMobile]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSidebarShortcut(event)) return;
      event.preventDefault();
      toggleSidebar();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [toggleSidebar]);

  const value = useMemo(
    () => ({ open, setOpen, openMobile, setOpenMobile, isMobile, toggleSidebar }),
    [open, openMobile, isMobile, toggleSidebar],
  );
  return (
    <SidebarContext.Provider value={value}>
      <SidebarToggleContext.Provider value={toggleSidebar}>{children}</SidebarToggleContext.Provider>
    </SidebarContext.Provider>
  );
}

export function useSidebar(): SidebarState {
  const state = useContext(SidebarContext);
  if (!state) throw new Error("useSidebar must be used within a SidebarProvider");
  return state;
}
