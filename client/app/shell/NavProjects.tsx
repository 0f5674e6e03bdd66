import { Ellipsis, Trash2 } from "lucide-react";
import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { motion, useReducedMotion } from "motion/react";
import { Link, useLocation } from "react-router";
import { useTRPCUtils } from "../../core/transport/hooks";
import { Spinner } from "../../core/ui/Spinner";
import { RecentName } from "./RecentName";
import type { RecentInteraction } from "../../core/navigation/recentInteractions";
import { useSidebar } from "./SidebarProvider";
import { useDeleteInteraction } from "../../core/navigation/useDeleteInteraction";

const slide = { duration: 0.25, ease: "easeInOut" } as const;

/** The recent interactions with their delete action, then "More". */
export function NavProjects({ projects }: { projects: readonly RecentInteraction[] }) {
  const { pathname } = useLocation();
  const { isMobile } = useSidebar();
  const utils = useTRPCUtils();
  const { remove, deleting } = useDeleteInteraction();
  const reducedMotion = useReducedMotion() ?? false;

  const prefetch = (entry: RecentInteraction) => {
    if (entry.type !== "chat") return;
    void utils.prefetch("chat.getChat", entry.id);
    void utils.prefetch("chat.getMessage", entry.id);
  };

  return (
    <ul className="flex flex-col gap-0.5">
      {projects.map((entry) => {
        const current = pathname === entry.url;
        return (
          <motion.li
            key={entry.id}
            layout={!reducedMotion}
            transition={slide}
            className="shell-marquee-row group/row relative flex items-center"
            onPointerEnter={() => prefetch(entry)}
          >
            <Link
              to={entry.url}
              aria-current={current ? "page" : undefined}
              className={`min-w-0 flex-1 overflow-hidden rounded-md py-1.5 pr-8 pl-2 text-sm ${current ? "bg-gray-200 font-semibold" : "hover:bg-gray-200/60"}`}
            >
              <RecentName name={entry.name} />
            </Link>
            <DropdownMenu.Root modal={false}>
              <DropdownMenu.Trigger asChild>
                <button
                  type="button"
                  aria-label="More"
                  onClick={() => remove(entry)}
                  className={`absolute right-1 flex size-6 items-center justify-center rounded-md hover:bg-gray-200 focus-visible:opacity-100 data-[state=open]:opacity-100 ${isMobile ? "" : "opacity-0 group-hover/row:opacity-100"}`}
                >
                  {deleting.has(entry.id) ? <Spinner className="size-3.5 text-gray-500" /> : <Ellipsis className="size-4" />}
                </button>
              </DropdownMenu.Trigger>
              <DropdownMenu.Portal>
                <DropdownMenu.Content
                  side={isMobile ? "bottom" : "right"}
                  align={isMobile ? "end" : "start"}
                  className="z-50 min-w-40 rounded-lg border border-gray-200 bg-white p-1 text-sm shadow-md"
                >
                  <DropdownMenu.Item
                    onSelect={() => remove(entry)}
                    className="flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 outline-none data-[highlighted]:bg-gray-100"
                  >
                    <Trash2 className="size-4 text-gray-500" />
                    <span>Delete Chat</span>
                  </DropdownMenu.Item>
                </DropdownMenu.Content>
              </DropdownMenu.Portal>
            </DropdownMenu.Root>
          </motion.li>
        );
      })}
      <li>
        <Link to="/inter" className="flex items-center gap-2 rounded-md px-2 py-1.5 text-sm text-gray-600 hover:bg-gray-100">
          <Ellipsis className="size-4" />
          <span>More</span>
        </Link>
      </li>
    </ul>
  );
}
