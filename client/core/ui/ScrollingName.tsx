import "./scrollingName.css";

/** A tile's name on one line; past 20 characters it shows twice and scrolls while the pointer rests on the tile. */
export function ScrollingName({ name, className = "" }: { name: string; className?: string }) {
  if (name.length <= 20) return <span className={`block truncate ${className}`}>{name}</span>;
  return (
    <span className={`flex overflow-hidden whitespace-nowrap ${className}`}>
      <span className="scrolling-name shrink-0 pr-6">{name}</span>
      <span className="scrolling-name shrink-0 pr-6" aria-hidden="true">
        {name}
      </span>
    </span>
  );
}
