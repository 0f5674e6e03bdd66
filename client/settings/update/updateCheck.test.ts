import { describe, expect, it } from "vitest";
import { checkFailureText } from "./updateCheck";

describe("manual update check failures", () => {
  it.each([
    ["Failed to check for updates: Could not fetch a valid release JSON", "Unable to connect to update server. Please check your internet connection.", "Unable to connect to update server. Please check your internet connection."],
    [new Error("Updater not available: no settings. This is normal in development builds."), "Update checking is not available in this build.", "Update checking is not available in this build."],
    ["Failed to check for updates: the platform `linux-x86_64` was not found", "Could not check for updates. Please try again later.", "An unexpected error occurred."],
  ])("%s", (reason, toast, box) => {
    expect(checkFailureText(reason, "toast")).toBe(toast);
    expect(checkFailureText(reason, "box")).toBe(box);
  });
});
