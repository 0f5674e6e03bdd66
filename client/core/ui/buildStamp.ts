// Build-time stamp of this client: version, build time and commit, read when vite starts.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

export type BuildStamp = { version: string; buildTime: string; buildCommit: string };

export const unknownStamp = "unknown";

function commitOf(dir: string): string {
  try {
    const commit = execFileSync("git", ["rev-parse", "HEAD"], { cwd: dir, encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
    return /^[0-9a-f]{40}$/.test(commit) ? commit : unknownStamp;
  } catch {
    return unknownStamp;
  }
}

function versionOf(dir: string): string {
  try {
    const { version } = JSON.parse(readFileSync(`${dir}/package.json`, "utf8")) as { version?: unknown };
    return typeof version === "string" && version ? version : unknownStamp;
  } catch {
    return unknownStamp;
  }
}

/** The stamp of a build made now from the client package in `dir`; time in whole seconds, UTC. */
export function buildStamp(dir: string, now = new Date()): BuildStamp {
  return { version: versionOf(dir), buildTime: now.toISOString().replace(/\.\d{3}Z$/, "Z"), buildCommit: commitOf(dir) };
}
