import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { ProcedureError } from "../../core/transport/errors";
import { CAN_VIEW, OWNER, REMOVE_ACCESS } from "./permissions";
import { useShareSection } from "./useShareSection";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn() } }));
import { toast } from "../../core/ui/toast";

const item = { id: "v1", table: "vector" };
const grants = () => [
  { userId: "ada", owner: true, editor: false },
  { userId: "bruno", owner: false, editor: true },
  { userId: "chiara", owner: false, editor: false },
];
const profiles = (ids: unknown) => (ids as string[]).map((id) => ({ id, name: id.toUpperCase(), email: `${id}@x` }));

function setup(refusal: Promise<never>) {
  const fake = fakeAppliance({
    "user.getListOfUsersPermisson": grants,
    "auth.user.getUsers": profiles,
    "user.createUserPermission": () => refusal,
    "user.updateUserPermisson": () => refusal,
    "user.deletePermisson": () => refusal,
  });
  const hook = renderHook(() => useShareSection(item), { wrapper: withShellProviders(fake.transport) });
  return { ...fake, hook };
}

const rows = (entries: { userId: string; owner: boolean; editor: boolean }[]) => entries.map((e) => `${e.userId}:${e.owner ? "o" : ""}${e.editor ? "e" : ""}`);

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("sharing changes the appliance refuses", () => {
  it.each([
    ["adding a user", (s: ReturnType<typeof useShareSection>) => s.add({ id: "dario", name: "Dario" }), ["ada:o", "bruno:e", "chiara:", "dario:"]],
    ["changing a right", (s: ReturnType<typeof useShareSection>) => s.changeRight("bruno", OWNER), ["ada:o", "bruno:o", "chiara:"]],
    ["removing access", (s: ReturnType<typeof useShareSection>) => s.changeRight("bruno", REMOVE_ACCESS), ["ada:o", "bruno:e", "chiara:"]],
  ])("%s shows at once, then puts the row back as it was and frees it", async (_, change, shown) => {
    const refusal = deferred<never>();
    const { hook } = setup(refusal.promise);
    await waitFor(() => expect(hook.result.current.entries[0]?.name).toBe("ADA"));

    act(() => change(hook.result.current));
    await waitFor(() => expect(rows(hook.result.current.entries)).toEqual(shown));
    expect(hook.result.current.pending.size).toBe(1);

    await act(async () => refusal.reject(new Error("FORBIDDEN")));
    await waitFor(() => expect(hook.result.current.pending.size).toBe(0));
    expect(rows(hook.result.current.entries)).toEqual(["ada:o", "bruno:e", "chiara:"]);
    expect(toast.error).toHaveBeenCalled();
  });

  it("refuses to leave the item without an owner before calling anything", async () => {
    const { hook, calls } = setup(new Promise(() => {}));
    await waitFor(() => expect(hook.result.current.loaded).toBe(true));
    act(() => hook.result.current.changeRight("ada", CAN_VIEW));
    expect(toast.error).toHaveBeenCalledWith("You need at least one owner");
    expect(calls.filter((c) => c.kind === "mutation")).toEqual([]);
    expect(hook.result.current.pending.size).toBe(0);
  });
});

describe("sharing changes whose answer is lost", () => {
  type Grant = { userId: string; owner: boolean; editor: boolean };
  const unanswered = () => new ProcedureError("Nessuna risposta", { cause: new TypeError("Failed to fetch") });

  /** An appliance that carries out each change (when `applies`), then loses its answer. */
  function losing(applies: boolean) {
    let stored: Grant[] = grants();
    const lose = (change: (input: Grant) => void) => (input: unknown) => {
      if (applies) change(input as Grant);
      throw unanswered();
    };
    const fake = fakeAppliance({
      "user.getListOfUsersPermisson": () => stored.map((grant) => ({ ...grant })),
      "auth.user.getUsers": profiles,
      "user.createUserPermission": lose(({ userId, owner, editor }) => stored.push({ userId, owner, editor })),
      "user.updateUserPermisson": lose(({ userId, owner, editor }) => {
        stored = stored.map((grant) => (grant.userId === userId ? { userId, owner, editor } : grant));
      }),
      "user.deletePermisson": lose(({ userId }) => {
        stored = stored.filter((grant) => grant.userId !== userId);
      }),
    });
    const hook = renderHook(() => useShareSection(item), { wrapper: withShellProviders(fake.transport) });
    return { ...fake, hook };
  }

  const changes = [
    ["adding a user", (s: ReturnType<typeof useShareSection>) => s.add({ id: "dario", name: "Dario" }), ["ada:o", "bruno:e", "chiara:", "dario:"]],
    ["changing a right", (s: ReturnType<typeof useShareSection>) => s.changeRight("bruno", OWNER), ["ada:o", "bruno:o", "chiara:"]],
    ["removing access", (s: ReturnType<typeof useShareSection>) => s.changeRight("bruno", REMOVE_ACCESS), ["ada:o", "chiara:"]],
  ] as const;

  it.each(changes)("%s the appliance carried out counts as done, with no failure reported", async (_, change, after) => {
    const { hook } = losing(true);
    await waitFor(() => expect(hook.result.current.entries[0]?.name).toBe("ADA"));
    act(() => change(hook.result.current));
    await waitFor(() => expect(hook.result.current.pending.size).toBe(0));
    expect(rows(hook.result.current.entries)).toEqual([...after]);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it.each(changes)("%s the appliance never got is put back and reported", async (_, change) => {
    const { hook } = losing(false);
    await waitFor(() => expect(hook.result.current.entries[0]?.name).toBe("ADA"));
    act(() => change(hook.result.current));
    await waitFor(() => expect(toast.error).toHaveBeenCalled());
    await waitFor(() => expect(hook.result.current.pending.size).toBe(0));
    expect(rows(hook.result.current.entries)).toEqual(["ada:o", "bruno:e", "chiara:"]);
  });
});
