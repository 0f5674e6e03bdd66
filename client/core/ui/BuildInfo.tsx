import { Info } from "lucide-react";
import type { BuildStamp } from "./buildStamp";
import { shortDate } from "./shortDate";

/** This build's stamp, put in by the build (see vite.config.ts). */
export const buildInfo: BuildStamp = __BUILD_INFO__;

function dateOf(buildTime: string): string {
  const date = new Date(buildTime);
  return Number.isNaN(date.getTime()) ? buildTime : shortDate(date);
}

/** Version, build date and short commit of this build. */
export function BuildInfo({ stamp = buildInfo }: { stamp?: BuildStamp }) {
  return (
    <footer className="flex items-center justify-center gap-1.5 border-t border-gray-200 pt-3 text-xs text-gray-400">
      <Info className="size-3" aria-hidden />
      <span>v{stamp.version}</span>
      <span>•</span>
      <span>{dateOf(stamp.buildTime)}</span>
      <span>•</span>
      <code className="font-mono">{stamp.buildCommit.slice(0, 7)}</code>
    </footer>
  );
}
