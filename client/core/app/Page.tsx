import type { ReactNode } from "react";
import { Link } from "react-router";

/** The signed-in shell: the sidebar at the left and the content area at the right. */
export function Page({ children }: { children: ReactNode }) {
  return (
    <div className="flex min-h-screen bg-gray-50">
      <nav aria-label="Sidebar" className="hidden w-64 shrink-0 flex-col gap-2 p-4 md:flex">
        <Link to="/dc" className="font-age text-xl">
          Dynamic
        </Link>
        <Link to="/dc/plugins">Strumenti</Link>
        <Link to="/inter">Ultime interazioni</Link>
        <Link to="/userpage">Impostazioni</Link>
      </nav>
      <main className="min-w-0 flex-1 bg-white">{children}</main>
    </div>
  );
}
