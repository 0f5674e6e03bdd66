import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useQuery } from "../../core/transport/hooks";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { useCreateContext } from "./useCreateContext";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn(), loading: vi.fn(() => 1), dismiss: vi.fn() } }));
import { toast } from "../../core/ui/toast";

beforeEach(() => {
  vi.clearAllMocks();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

function setup(answer: () => Promise<unknown>) {
  const fake = fakeAppliance({
    "vector.getAll": () => [{ id: "f1", name: "Manuali" }],
    "vector.add": answer,
  });
  const hook = renderHook(
    () => ({ creation: useCreateContext(), folders: useQuery("vector.getAll").data }),
    { wrapper: withShellProviders(fake.transport, "/dc") },
  );
  return { ...fake, hook };
}

const names = (list: { name: string }[] | undefined) => list?.map((f) => f.name.replace(/ \w{3} \d+, .*$/, "")) ?? [];

describe("creating a folder", () => {
  it("two quick presses make one folder; its placeholder gives way to it and its screen opens", async () => {
    const answer = deferred<unknown>();
    const { hook, count } = setup(() => answer.promise);
    await waitFor(() => expect(hook.result.current.folders).toHaveLength(1));

    act(() => {
      hook.result.current.creation.create("folder");
      hook.result.current.creation.create("folder");
    });
    await waitFor(() => expect(names(hook.result.current.folders)).toEqual(["Manuali", "New Folder"]));
    expect(hook.result.current.folders?.[1].id).toMatch(/^temp-\d+$/);
    expect(hook.result.current.creation.creating.has("folder")).toBe(true);

    await act(async () => answer.resolve({ id: "f2", name: "Creata" }));
    await waitFor(() => expect(hook.result.current.folders?.map((f) => f.id)).toEqual(["f1", "f2"]));
    expect(count("vector.add")).toBe(1);
    expect(screen.getByTestId("location").textContent).toBe("/dc/vector/f2");
    expect(hook.result.current.creation.creating.size).toBe(0);
  });

  it("made while the list still loads never stands in for the list: the list loads in full, the new one included", async () => {
    const firstLoad = deferred<unknown>();
    let stored = [{ id: "f1", name: "Manuali" }];
    const fake = fakeAppliance({
      "vector.getAll": () => (fake.count("vector.getAll") === 1 ? firstLoad.promise : stored),
      "vector.add": () => ((stored = [...stored, { id: "f2", name: "Nuova" }]), { id: "f2", name: "Nuova" }),
    });
    const shown: string[][] = [];
    const hook = renderHook(
      () => {
        const folders = useQuery("vector.getAll").data;
        if (folders) shown.push(folders.map((f) => f.id));
        return { creation: useCreateContext(), folders };
      },
      { wrapper: withShellProviders(fake.transport, "/dc") },
    );
    act(() => hook.result.current.creation.create("folder"));
    await waitFor(() => expect(screen.getByTestId("location").textContent).toBe("/dc/vector/f2"));
    await act(async () => firstLoad.resolve([{ id: "f1", name: "Manuali" }]));
    await waitFor(() => expect(hook.result.current.folders?.map((f) => f.id)).toEqual(["f1", "f2"]));
    expect(shown.every((ids) => ids[0] === "f1")).toBe(true);
  });

  it.each([
    ["fails", () => Promise.reject(new Error("boom")), "Failed to create folder"],
    ["answers without an id", () => Promise.resolve({}), "Something went wrong"],
  ])("that %s leaves no placeholder and says so", async (_, answer, message) => {
    const { hook } = setup(answer);
    await waitFor(() => expect(hook.result.current.folders).toHaveLength(1));
    act(() => hook.result.current.creation.create("folder"));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith(message));
    expect(hook.result.current.folders?.map((f) => f.id)).toEqual(["f1"]);
    expect(hook.result.current.creation.creating.size).toBe(0);
    expect(screen.getByTestId("location").textContent).toBe("/dc");
  });
});
