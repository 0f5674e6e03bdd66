export type Team = { name: string; logo: string; plan: string };

/** The first two characters of the name in capitals. */
export const initials = (name: string) => Array.from(name).slice(0, 2).join("").toUpperCase();

/** The sidebar header: the team's avatar, name and plan. It has no menu. */
export function TeamSwitcher({ teams }: { teams: readonly Team[] }) {
  const team = teams[0];
  if (!team) return null;
  return (
    <div className="flex h-12 w-full items-center gap-2 rounded-md p-2 text-left">
      <div className="flex aspect-square size-8 shrink-0 items-center justify-center overflow-hidden rounded-lg bg-black text-xs font-semibold text-white">
        {team.logo ? <img src={team.logo} alt="" className="size-full object-cover" /> : <span data-testid="team-initials">{initials(team.name)}</span>}
      </div>
      <div className="grid min-w-0 flex-1 text-left leading-tight">
        <span className="truncate text-sm font-semibold">{team.name}</span>
        <span className="truncate text-xs">{team.plan}</span>
      </div>
    </div>
  );
}
