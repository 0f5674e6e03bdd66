import { Info } from "lucide-react";
import type { BuildStamp } from "./buildStamp";
import { shortDate } from "./shortDate";

/** This build's stamp, put in by the build (see vite.config.ts). */
export const buildInfo: BuildStamp = __BUILD_INFO__;

function dateOf(buildTime: string): string {
  const date = new Date(buildTime);
  return Number.isNaN(date.getTime()) ? buildTime : shortDate(date);
}

/**
 * Version, build date and short commit of this build. Without `dated` the date's place stays blank:
 * the page drawn before its scripts run does not know the system's date format yet.
 */
export function BuildInfo({ stamp = buildInfo, dated = true }: { stamp?: BuildStamp; dated?: boolean }) {
  return (
    <footer className="flex items-center justify-center gap-1.5 border-t border-gray-200 pt-3 text-xs text-gray-400">
      <Info className="size-3" aria-hidden />
      <span>v{stamp.version}</span>
      <span>•</span>
      <span>{dated ? dateOf(stamp.buildTime) : "\u00a0"}</span>
      <span>•</span>
      <code className="font-mono">{stamp.buildCommit.slice(0, 7)}</code>
    </footer>
  );
}
