import { needsMarquee } from "../../core/navigation/recentInteractions";

/** A recent entry's name on one line; long names show twice and scroll while hovered. */
export function RecentName({ name }: { name: string }) {
  if (!needsMarquee(name)) return <span className="block truncate">{name}</span>;
  return (
    <span className="flex overflow-hidden whitespace-nowrap" data-marquee="">
      <span className="shell-marquee-copy shrink-0 pr-6">{name}</span>
      <span className="shell-marquee-copy shrink-0 pr-6" aria-hidden="true">
        {name}
      </span>
    </span>
  );
}
