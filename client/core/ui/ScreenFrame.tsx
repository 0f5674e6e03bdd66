import type { ReactNode } from "react";
import { PanelLeft } from "lucide-react";
import { useSidebarToggle } from "../navigation/sidebarToggle";

/** The frame of every signed-in screen: a 60 px top bar with the sidebar toggle, then the body. */
export function ScreenFrame({ title, actions, children }: { title?: ReactNode; actions?: ReactNode; children?: ReactNode }) {
  const toggleSidebar = useSidebarToggle();
  return (
    <div className="flex h-full flex-col">
      <header className="flex h-[60px] shrink-0 items-center gap-2 border-b border-gray-100 bg-white px-4">
        <button
          type="button"
          aria-label="Toggle Sidebar"
          onClick={toggleSidebar}
          className="flex size-7 shrink-0 items-center justify-center rounded hover:bg-gray-100"
        >
          <PanelLeft className="size-4" />
        </button>
        <div className="min-w-0 flex-1 truncate font-medium">{title}</div>
        {actions}
      </header>
      <div className="min-h-0 flex-1 overflow-auto">{children}</div>
    </div>
  );
}
