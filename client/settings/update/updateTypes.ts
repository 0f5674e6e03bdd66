// What the host's update commands and events carry, and how the prompt shows it.
import { rejectionText } from "../failureText";

export type UpdateStatus =
  | { available: false }
  | { available: true; version: string; body: string; date: string };

export type UpdateProgress = { downloaded: number; total: number | null; progress: number };

/**
 * Where a running install is: the host announces the end of the download ("update-download-finished",
 * verification follows) and the start of the installation ("update-installing").
 */
export type InstallPhase = "downloading" | "verifying" | "installing";

/** The busy button's text for each phase. */
export const PHASE_TEXT: Record<InstallPhase, string> = {
  downloading: "Downloading...",
  verifying: "Verifica...",
  installing: "Installazione...",
};

export const CHECK_INTERVAL_MS = 3_600_000;
const MEGABYTE = 1024 * 1024;

/** The toast text for a failed install, picked by substrings of the host's rejection (case-sensitive). */
export function installFailureMessage(reason: unknown): string {
  const text = rejectionText(reason);
  if (text.includes("404")) return "Update file not found (404). Please contact support.";
  if (text.includes("network")) return "Network error. Please check your internet connection.";
  return "Could not install the update. Please try again.";
}

export function formatPercent(progress: number): string {
  return `${progress.toFixed(1)}%`;
}

/** "5.0 MB / 10.0 MB", or null when the size is unknown. */
export function formatSizes({ downloaded, total }: UpdateProgress): string | null {
  if (!total) return null;
  return `${(downloaded / MEGABYTE).toFixed(1)} MB / ${(total / MEGABYTE).toFixed(1)} MB`;
}
