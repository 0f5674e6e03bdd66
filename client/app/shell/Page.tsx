import "./shell.css";
import type { ReactNode } from "react";
import * as Dialog from "@radix-ui/react-dialog";
import { VisuallyHidden } from "@radix-ui/react-visually-hidden";
import { ApplianceOfflineNotice } from "../../core/socket/ApplianceOfflineNotice";
import { AppSidebar } from "./AppSidebar";
import { SidebarProvider, useSidebar } from "./SidebarProvider";

function SidebarDrawer() {
  const { openMobile, setOpenMobile } = useSidebar();
  return (
    <Dialog.Root open={openMobile} onOpenChange={setOpenMobile}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40" />
        <Dialog.Content className="shell-drawer fixed inset-y-0 left-0 z-50 w-[18rem] bg-gray-100 shadow-lg">
          <VisuallyHidden>
            <Dialog.Title>Sidebar</Dialog.Title>
            <Dialog.Description>Displays the mobile sidebar.</Dialog.Description>
          </VisuallyHidden>
          <nav aria-label="Sidebar" className="h-full">
            <AppSidebar />
          </nav>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

/** The wide-window column; it slides out of view when closed and the content takes its place. */
function SidebarColumn() {
  const { open } = useSidebar();
  return (
    <>
      <div aria-hidden="true" className={`shrink-0 transition-[width] duration-200 ease-linear ${open ? "w-64" : "w-0"}`} />
      <nav
        aria-label="Sidebar"
        data-state={open ? "expanded" : "collapsed"}
        inert={!open}
        className={`fixed inset-y-0 left-0 z-10 h-svh w-64 transition-transform duration-200 ease-linear ${open ? "translate-x-0" : "-translate-x-full"}`}
      >
        <AppSidebar />
      </nav>
    </>
  );
}

function SidebarInset({ children }: { children: ReactNode }) {
  const { open, isMobile } = useSidebar();
  return (
    <main className={`m-2 h-[calc(100svh-16px)] min-w-0 flex-1 overflow-auto rounded-xl bg-white shadow-sm ${open && !isMobile ? "ml-0" : ""}`}>
      {children}
    </main>
  );
}

function ShellLayout({ children }: { children: ReactNode }) {
  const { isMobile } = useSidebar();
  return (
    <div className="flex min-h-svh w-full bg-gray-100">
      {isMobile ? <SidebarDrawer /> : <SidebarColumn />}
      <SidebarInset>{children}</SidebarInset>
      <ApplianceOfflineNotice />
    </div>
  );
}

/** The signed-in shell: the sidebar at the left and the content area at the right. */
export function Page({ children }: { children: ReactNode }) {
  return (
    <SidebarProvider>
      <ShellLayout>{children}</ShellLayout>
    </SidebarProvider>
  );
}
