import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { Page } from "./Page";
import { fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";

vi.mock("../../core/socket/ServerStatusCard", () => ({ ServerStatusCard: () => <div>status card</div> }));
vi.mock("../../core/socket/ApplianceOfflineNotice", () => ({ ApplianceOfflineNotice: () => null }));
vi.mock("../../core/session/useContextSession", () => ({
  useContextSession: () => ({ status: "authenticated", session: { user: { id: "u1", name: "ada lovelace", image: null } } }),
}));

const day = (n: number) => new Date(Date.UTC(2026, 0, n));
const handlers = {
  "chat.getLast": () => [{ id: "c1", name: "Meteo", createdAt: day(1), updatedAt: day(4) }],
  "editor.getLast": () => [{ id: "e1", name: "Appunti", createdAt: day(2), updatedAt: null }],
  "chat.bson": () => "65bfresh",
};

function setWidth(width: number) {
  Object.defineProperty(window, "innerWidth", { configurable: true, value: width });
  act(() => void window.dispatchEvent(new Event("resize")));
}

function renderShell(overrides: Partial<Record<string, (input: unknown) => unknown>> = {}) {
  const server = fakeAppliance({ ...handlers, ...overrides } as Record<string, (input: unknown) => unknown>);
  render(
    <Page>
      <ScreenFrame title="Screen">body</ScreenFrame>
    </Page>,
    { wrapper: withShellProviders(server.transport, "/dc") },
  );
  return server;
}

const press = (init: KeyboardEventInit) => fireEvent.keyDown(document.body, { key: "b", ...init });
const column = () => document.querySelector('nav[aria-label="Sidebar"]');

beforeEach(() => setWidth(1024));
afterEach(() => vi.restoreAllMocks());

describe("sidebar toggling", () => {
  it("starts closed and toggles with Control+B, Command+B and the frame's button; a bare b does nothing", async () => {
    renderShell();
    expect(column()?.getAttribute("data-state")).toBe("collapsed");
    expect(press({ ctrlKey: true })).toBe(false); // default action suppressed
    expect(column()?.getAttribute("data-state")).toBe("expanded");
    press({ metaKey: true });
    expect(column()?.getAttribute("data-state")).toBe("collapsed");
    expect(press({})).toBe(true);
    expect(column()?.getAttribute("data-state")).toBe("collapsed");
    await userEvent.setup().click(screen.getByRole("button", { name: "Toggle Sidebar" }));
    expect(column()?.getAttribute("data-state")).toBe("expanded");
  });

  it("below 768 px opens a drawer titled and described for screen readers instead", async () => {
    renderShell();
    setWidth(767);
    expect(column()).toBeNull();
    press({ ctrlKey: true });
    const drawer = await screen.findByRole("dialog", { name: "Sidebar" });
    expect(drawer.getAttribute("aria-describedby")).toBe(screen.getByText("Displays the mobile sidebar.").id);
    expect(within(drawer).getByRole("navigation", { name: "Sidebar" })).toBeTruthy();
    press({ ctrlKey: true });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });
});

describe("sidebar content", () => {
  it("shows the user as the team and the recent list of both sources", async () => {
    renderShell();
    const nav = column() as HTMLElement;
    expect(within(nav).getByText("AD")).toBeTruthy();
    expect(within(nav).getByText("Personal")).toBeTruthy();
    await within(nav).findByRole("link", { name: "Meteo" });
    const names = within(nav)
      .getAllByRole("link")
      .map((link) => link.getAttribute("href"));
    expect(names).toEqual(["/dc", "/dc/plugins", "/inter/chat/c1", "/inter/editor/e1", "/inter", "/userpage"]);
  });

  it("still lists documents when the chat list fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderShell({
      "chat.getLast": () => {
        throw new Error("down");
      },
    });
    await within(column() as HTMLElement).findByRole("link", { name: "Appunti" });
    expect(screen.queryByRole("link", { name: "Meteo" })).toBeNull();
  });

  it.each([
    ["Nuova chat", "/inter/chat/65bfresh"],
    ["Nuovo editor", "/inter/editor"],
  ])("%s goes to %s", async (entry, path) => {
    renderShell();
    press({ ctrlKey: true });
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: /Crea interazione/ }));
    await user.click(await screen.findByRole("menuitem", { name: entry }));
    await waitFor(() => expect(screen.getByTestId("location").textContent).toBe(path));
  });
});
