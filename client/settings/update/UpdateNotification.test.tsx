import { act, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { HostEvent } from "../../core/host/bridge";
import { UpdateNotification } from "./UpdateNotification";
import { CHECK_INTERVAL_MS, installFailureMessage } from "./updateTypes";
import type { UpdateHost } from "./useUpdateNotification";

const UPDATE = { available: true, version: "2.2.0", body: "Faster start\nFewer bugs", date: "" };

type Deferred = { resolve: (value: unknown) => void; reject: (reason: unknown) => void };

/** A host whose commands answer when the test says so, and whose events the test emits. */
function fakeHost() {
  const pending: Record<string, Deferred[]> = {};
  const handlers = new Map<string, (event: HostEvent<unknown>) => void>();
  const invoke = vi.fn(
    (command: string) =>
      new Promise((resolve, reject) => {
        (pending[command] ??= []).push({ resolve, reject });
      }),
  );
  const host: UpdateHost = {
    invoke,
    listen: <T,>(event: string, handler: (event: HostEvent<T>) => void) => {
      handlers.set(event, handler as (event: HostEvent<unknown>) => void);
      return Promise.resolve(async () => void handlers.delete(event));
    },
  };
  return {
    host,
    invoke,
    calls: (command: string) => invoke.mock.calls.filter(([c]) => c === command).length,
    resolve: (command: string, value: unknown) => act(async () => pending[command].shift()!.resolve(value)),
    reject: (command: string, reason: unknown) => act(async () => pending[command].shift()!.reject(reason)),
    emit: (event: string, payload: unknown) => act(async () => handlers.get(event)?.({ event, id: 1, payload })),
  };
}

async function mountWithUpdate(status: unknown = UPDATE) {
  const fake = fakeHost();
  const notify = vi.fn();
  render(<UpdateNotification host={fake.host} notify={notify} />);
  await fake.resolve("check_for_updates", status);
  return { ...fake, notify };
}

const click = (name: string) => act(async () => screen.getByRole("button", { name }).click());
const hour = () => act(async () => void (await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS)));

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("UpdateNotification", () => {
  it("checks at mount and hourly; a failed check is silent, each found update is announced", async () => {
    const fake = fakeHost();
    const notify = vi.fn();
    render(<UpdateNotification host={fake.host} notify={notify} />);
    await fake.reject("check_for_updates", "Failed to check for updates: boom");
    expect(notify).not.toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "Update Available" })).toBeNull();

    await hour();
    await fake.resolve("check_for_updates", UPDATE);
    expect(notify).toHaveBeenCalledTimes(1);
    const toast = notify.mock.calls[0][0];
    expect(toast).toMatchObject({ title: "Update Available", description: "Version 2.2.0 is ready to install" });
    expect(toast.action.label).toBe("View");

    await act(async () => toast.action.onClick());
    const card = screen.getByRole("dialog");
    expect(within(card).getByText("Version 2.2.0 is available for download.")).toBeTruthy();
    expect(within(card).getByText("What's New:")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Update Available" })).toBeNull();

    // Still open and idle: the next hour announces it again.
    await hour();
    await fake.resolve("check_for_updates", UPDATE);
    expect(notify).toHaveBeenCalledTimes(2);
  });

  it("shows nothing without an update, and no notes box for empty notes", async () => {
    await mountWithUpdate({ available: false });
    expect(screen.queryByRole("button")).toBeNull();
    const { notify } = await mountWithUpdate({ ...UPDATE, body: "" });
    expect(notify).toHaveBeenCalledTimes(1);
    await click("Update Available");
    expect(screen.queryByText("What's New:")).toBeNull();
  });

  it("downloads with progress and becomes ready only when the install has answered", async () => {
    const fake = await mountWithUpdate();
    await click("Update Available");
    await click("Download Update");
    expect(screen.queryByRole("button", { name: "Download Update" })).toBeNull();
    expect(fake.calls("install_update")).toBe(1);
    expect((screen.getByRole("button", { name: "Downloading..." }) as HTMLButtonElement).disabled).toBe(true);

    await fake.emit("update-progress", { downloaded: 5_242_880, total: 10_485_760, progress: 50 });
    expect(screen.getByText("Downloading update...")).toBeTruthy();
    expect(screen.getByText("50.0%")).toBeTruthy();
    expect(screen.getByText("5.0 MB / 10.0 MB")).toBeTruthy();
    expect(screen.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("50");

    // While downloading, the hourly check does nothing.
    await hour();
    expect(fake.calls("check_for_updates")).toBe(1);

    // The download ended: the card says the package is being verified, then installed, never
    // "Downloading..." at 100 %.
    await fake.emit("update-progress", { downloaded: 10_485_760, total: 10_485_760, progress: 100 });
    await fake.emit("update-download-finished", null);
    expect((screen.getByRole("button", { name: "Verifica..." }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByText("Downloading update...")).toBeNull();
    expect(screen.queryByRole("button", { name: "Downloading..." })).toBeNull();
    await fake.emit("update-installing", null);
    expect((screen.getByRole("button", { name: "Installazione..." }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByText("Update Ready")).toBeNull();
    expect(screen.queryByRole("button", { name: "Restart Now" })).toBeNull();

    await fake.resolve("install_update", null);
    expect(screen.getByText("Update Ready")).toBeTruthy();
    expect(screen.getByText("The update has been downloaded and is ready to install.")).toBeTruthy();
    expect(
      screen.getByText(
        "The update has been downloaded successfully. Restart the application to complete the installation.",
      ),
    ).toBeTruthy();
    expect(screen.queryByText("What's New:")).toBeNull();

    await click("Restart Now");
    await fake.reject("restart_app", "exec failed");
    expect(fake.notify).toHaveBeenLastCalledWith({
      title: "Restart Failed",
      description: "Please restart the application manually.",
      variant: "destructive",
    });
    expect(screen.getByRole("button", { name: "Restart Later" })).toBeTruthy();
  });

  it("shows the percentage and bar but no sizes when the total is unknown", async () => {
    const fake = await mountWithUpdate();
    await click("Update Available");
    await click("Download Update");
    await fake.emit("update-progress", { downloaded: 4096, total: null, progress: 0 });
    expect(screen.getByText("0.0%")).toBeTruthy();
    expect(screen.getByRole("progressbar")).toBeTruthy();
    expect(screen.queryByText(/ MB$/)).toBeNull();
  });

  it("a failed install says why and returns the card to before the download", async () => {
    const fake = await mountWithUpdate();
    await click("Update Available");
    await click("Download Update");
    await fake.emit("update-download-finished", null);
    await fake.reject("install_update", "Failed to install update: The signature does not match the package");
    expect(screen.queryByRole("button", { name: "Verifica..." })).toBeNull();
    expect(fake.notify).toHaveBeenLastCalledWith({
      title: "Update Failed",
      description: "Could not install the update. Please try again.",
      variant: "destructive",
    });
    expect(screen.getByText("Update Available")).toBeTruthy();
    // Phase events of no install of this card change nothing.
    await fake.emit("update-installing", null);
    expect(screen.queryByRole("button", { name: "Installazione..." })).toBeNull();
    await click("Download Update");
    expect(fake.calls("install_update")).toBe(2);
    expect(screen.getByRole("button", { name: "Downloading..." })).toBeTruthy();
  });
});

describe("installFailureMessage", () => {
  it.each([
    ["Failed to install update: Download request failed with status: 404 Not Found", "Update file not found (404). Please contact support."],
    ["Failed to install update: network unreachable", "Network error. Please check your internet connection."],
    ["Failed to install update: Network unreachable", "Could not install the update. Please try again."],
    [{ message: "request failed: 404" }, "Update file not found (404). Please contact support."],
    [{ message: "" }, "Could not install the update. Please try again."],
    [new Error("network down"), "Network error. Please check your internet connection."],
  ])("%j", (reason, message) => {
    expect(installFailureMessage(reason)).toBe(message);
  });
});
