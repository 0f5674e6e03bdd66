// The manual update check of the settings page: what each outcome says.
import { rejectionText } from "../failureText";

export const UP_TO_DATE_TEXT = "You're running the latest version of Veltrium.";

/**
 * Why a check failed, picked by substrings of the host's rejection. The toast and the result box
 * differ only in the last, generic case.
 */
export function checkFailureText(reason: unknown, where: "toast" | "box"): string {
  const text = rejectionText(reason);
  if (text.includes("Could not fetch")) return "Unable to connect to update server. Please check your internet connection.";
  if (text.includes("Updater not available")) return "Update checking is not available in this build.";
  return where === "toast" ? "Could not check for updates. Please try again later." : "An unexpected error occurred.";
}
