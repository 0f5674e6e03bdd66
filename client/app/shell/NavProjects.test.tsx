import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { procedureKey } from "../../core/transport/hooks";
import { NavProjects } from "./NavProjects";
import type { RecentInteraction } from "../../core/navigation/recentInteractions";
import { SidebarProvider } from "./SidebarProvider";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { deleteFailed } from "../../core/navigation/useDeleteInteraction";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn() } }));
import { toast } from "../../core/ui/toast";

const chat: RecentInteraction = { id: "c1", name: "Meteo", url: "/inter/chat/c1", type: "chat" };
const doc: RecentInteraction = { id: "e1", name: "Appunti", url: "/inter/editor/e1", type: "editor" };

function renderList(handlers: Parameters<typeof fakeAppliance>[0], path: string, projects = [chat, doc]) {
  const server = fakeAppliance(handlers);
  for (const list of ["chat.getLast", "editor.getLast"]) server.queryClient.setQueryData(procedureKey(list), []);
  for (const id of ["c1", "e1"]) server.queryClient.setQueryData(procedureKey("chat.getChat", id), null);
  render(
    <SidebarProvider>
      <NavProjects projects={projects} />
    </SidebarProvider>,
    { wrapper: withShellProviders(server.transport, path) },
  );
  const invalidated = (path: string, input?: unknown) => server.queryClient.getQueryState(procedureKey(path, input))?.isInvalidated;
  return { server, invalidated };
}

const row = (name: string) => screen.getByRole("link", { name }).closest("li") as HTMLElement;
const actionOf = (name: string) => within(row(name)).getByRole("button", { name: "More" });
const location = () => screen.getByTestId("location").textContent;

describe("deleting a recent interaction", () => {
  it("leaves the open chat before the server answers, spins, refuses a second deletion, then invalidates", async () => {
    const answer = deferred<{ id: string }>();
    const { server, invalidated } = renderList({ "chat.deleteChat": () => answer.promise, "editor.delete": (id) => ({ id }) }, "/inter/chat/c1");
    const user = userEvent.setup();

    await user.click(actionOf("Meteo"));
    expect(location()).toBe("/");
    expect(server.calls.filter((c) => c.kind === "mutation")).toEqual([{ kind: "mutation", path: "chat.deleteChat", input: "c1" }]);
    expect(within(row("Meteo")).getByRole("status")).toBeTruthy();

    await user.click(actionOf("Appunti"));
    await user.click(screen.getAllByRole("menuitem", { name: "Delete Chat" })[0]);
    expect(server.count("editor.delete")).toBe(0);
    expect(server.count("chat.deleteChat")).toBe(1);
    expect(within(row("Appunti")).queryByRole("status")).toBeNull();

    await act(async () => answer.resolve({ id: "c1" }));
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
    expect([invalidated("chat.getLast"), invalidated("chat.getChat", "c1"), invalidated("editor.getLast")]).toEqual([true, true, false]);
  });

  it("deletes a document through its own procedure and stays on a path that does not hold its id", async () => {
    const { server, invalidated } = renderList({ "editor.delete": (id) => ({ id }) }, "/inter/chat/c1");
    await userEvent.setup().click(actionOf("Appunti"));
    await waitFor(() => expect(invalidated("editor.getLast")).toBe(true));
    expect(server.calls.map((c) => [c.path, c.input])).toEqual([["editor.delete", "e1"]]);
    expect([location(), invalidated("chat.getLast")]).toEqual(["/inter/chat/c1", false]);
  });

  it("after a failure says so, keeps the entry, stops the spinner and allows another try", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let attempts = 0;
    const { invalidated } = renderList(
      {
        "chat.deleteChat": (id) => {
          attempts += 1;
          if (attempts === 1) throw new Error("boom");
          return { id };
        },
      },
      "/dc",
    );
    const user = userEvent.setup();
    await user.click(actionOf("Meteo"));
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
    // The entry stays, and the list is read again: the appliance may have deleted it all the same.
    expect([screen.getByRole("link", { name: "Meteo" }), invalidated("chat.getLast")]).toEqual([expect.anything(), true]);
    expect(toast.error).toHaveBeenCalledWith(deleteFailed(chat));
    await user.keyboard("{Escape}");
    await user.click(actionOf("Meteo"));
    await waitFor(() => expect(attempts).toBe(2));
  });
});

describe("recent rows", () => {
  it("prefetches a chat's record and messages on hover, and nothing for a document", async () => {
    const { server } = renderList({ "chat.getChat": () => null, "chat.getMessage": () => [] }, "/");
    const user = userEvent.setup();
    await user.hover(row("Appunti"));
    await user.hover(row("Meteo"));
    await waitFor(() => expect(server.calls).toHaveLength(2));
    expect(server.calls.map((c) => [c.path, c.input]).sort()).toEqual([["chat.getChat", "c1"], ["chat.getMessage", "c1"]]);
  });

  it.each([
    ["/inter/chat/c1", ["Meteo"]],
    ["/inter/chat/c1/settings", []],
    ["/inter/editor/e1", ["Appunti"]],
  ])("at %s highlights %j", (path, expected) => {
    renderList({}, path);
    const current = screen.getAllByRole("link").filter((link) => link.getAttribute("aria-current") === "page");
    expect(current.map((link) => link.textContent)).toEqual(expected);
  });

  it("ends with More linking to /inter", () => {
    renderList({}, "/");
    const links = screen.getAllByRole("link");
    expect([links.at(-1)?.textContent, links.at(-1)?.getAttribute("href")]).toEqual(["More", "/inter"]);
  });

  it.each([
    ["x".repeat(20), 1],
    ["y".repeat(21), 2],
  ])("shows a name of its length %# times", (name, copies) => {
    renderList({}, "/", [{ ...chat, name }]);
    expect(within(row(name)).getAllByText(name)).toHaveLength(copies);
  });
});
