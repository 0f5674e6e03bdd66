import { useMemo } from "react";
import { Package } from "lucide-react";
import { Link } from "react-router";
import { useContextSession } from "../../core/session/useContextSession";
import { ServerStatusCard } from "../../core/socket/ServerStatusCard";
import { useQuery } from "../../core/transport/hooks";
import { CreateInteraction } from "./CreateInteraction";
import { Dynamic } from "../../core/ui/Dynamic";
import { NavProjects } from "./NavProjects";
import { NavUser } from "./NavUser";
import { recentInteractions } from "../../core/navigation/recentInteractions";
import { TeamSwitcher, type Team } from "./TeamSwitcher";

const navLink = "flex items-center gap-2 rounded-md p-2 text-sm hover:bg-gray-100";

/** The sidebar's content, top to bottom: identity, actions, areas, recent interactions, status and settings. */
export function AppSidebar() {
  const { session } = useContextSession();
  const user = session?.user;
  const teams = useMemo<Team[]>(() => [{ name: user?.name ?? "", logo: user?.image ?? "", plan: "Personal" }], [user?.name, user?.image]);
  const chats = useQuery("chat.getLast");
  const editors = useQuery("editor.getLast");
  const projects = useMemo(() => recentInteractions(chats.data, editors.data), [chats.data, editors.data]);

  return (
    <div className="flex h-full min-h-0 flex-col gap-2 p-2">
      <TeamSwitcher teams={teams} />
      <CreateInteraction />
      <Link to="/dc" className={navLink}>
        <Dynamic className="size-5 shrink-0" circle={{ stroke: "#9ca3af", strokeWidth: 2 }} dot={{ fill: "white", stroke: "#9ca3af" }} />
        <span className="flex flex-col leading-none">
          <span className="font-age text-base">Dynamic</span>
          <span className="text-[8px] tracking-widest">CONTEXT</span>
        </span>
      </Link>
      <Link to="/dc/plugins" className={navLink}>
        <Package className="size-5 shrink-0" />
        <span>Strumenti</span>
      </Link>
      <h2 className="px-2 pt-2 text-xs font-medium text-gray-500">Ultime interazioni</h2>
      <div className="min-h-0 flex-1 overflow-y-auto [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
        <NavProjects projects={projects} />
      </div>
      <footer className="flex flex-col gap-2">
        <ServerStatusCard />
        <NavUser />
      </footer>
    </div>
  );
}
