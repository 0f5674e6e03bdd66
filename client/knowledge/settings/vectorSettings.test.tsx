import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { useDeleteCollection } from "./useDeleteCollection";
import { SAVE_FAILED, SYNC_WITHOUT_FOLDER, UPLOAD_FAILED, useVectorSettings } from "./useVectorSettings";
import { folderCheckMessage, updateInput } from "./vectorSettingsForm";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
import { toast } from "../../core/ui/toast";

const record: CollectionRecord = { id: "v1", name: "Manuali", desc: "d", bio: "b", image: "http://box/icon.png", topK: null, folder: "", embedding: "V3B" };

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("folder check message", () => {
  it.each([
    [{ "/srv/a": { size: 2_400_000_000, file_count: 120 } }, "/srv/a", "Folder found of 2GB with 120 files"],
    [{ "/srv/a": { size: 0, file_count: 0 } }, "/srv/a", "Folder not found"],
    [{ "/srv/other": { size: 5e9, file_count: 3 } }, "/srv/a", "Folder not found"],
    [{}, "__proto__", "Folder not found"],
    [null, "/srv/a", "Folder not found"],
  ])("%j for %s", (answer, path, message) => expect(folderCheckMessage(answer, path).message).toBe(message));
});

it("a save without a new icon sends the current image and topK 6 when the record has none", () => {
  expect(updateInput(record, { name: "N", desc: "D", bio: "B", folder: "/srv/x" }, undefined)).toEqual({
    name: "N", desc: "D", bio: "B", id: "v1", image: "http://box/icon.png", topK: 6, folder: "/srv/x",
  });
});

function settings(handlers: Record<string, (input: unknown) => unknown>) {
  const fake = fakeAppliance({ "vector.get": () => record, "vector.getAll": () => [record], ...handlers });
  const hook = renderHook(() => useVectorSettings(record), { wrapper: withShellProviders(fake.transport) });
  return { ...fake, hook };
}

describe("the settings form", () => {
  it("keeps the edit through a failed save, says so, and saves it on the next try", async () => {
    let refuse = true;
    const { hook, calls } = settings({ "vector.update": () => (refuse ? Promise.reject(new Error("down")) : { ok: true }) });
    expect(hook.result.current.dirty).toBe(false);
    act(() => hook.result.current.edit("name", "Manuali 2"));
    expect(hook.result.current.dirty).toBe(true);

    await act(() => hook.result.current.save());
    expect(toast.error).toHaveBeenCalledWith(SAVE_FAILED);
    expect(hook.result.current).toMatchObject({ dirty: true, saveFailed: true, saving: false, fields: { name: "Manuali 2" } });

    refuse = false;
    await act(() => hook.result.current.save());
    expect(hook.result.current).toMatchObject({ dirty: false, saveFailed: false, saving: false });
    expect(calls.filter((c) => c.path === "vector.update").map((c) => (c.input as { name: string }).name)).toEqual(["Manuali 2", "Manuali 2"]);
  });

  it("a failed icon upload saves nothing and keeps the chosen icon", async () => {
    const { hook, count } = settings({ "storage.generateV4UploadSignedUrl": () => Promise.reject(new Error("no storage")), "vector.update": () => ({}) });
    const file = new File(["x"], "icon.png", { type: "image/png" });
    act(() => hook.result.current.setIcon(file));
    await act(() => hook.result.current.save());
    expect(toast.error).toHaveBeenCalledWith(UPLOAD_FAILED);
    expect(count("vector.update")).toBe(0);
    expect(hook.result.current).toMatchObject({ icon: file, dirty: true, saving: false });
  });

  it("two quick presses of Save send one update", async () => {
    const answer = deferred<unknown>();
    const { hook, count } = settings({ "vector.update": () => answer.promise });
    act(() => hook.result.current.edit("bio", "x"));
    let first!: Promise<void>;
    act(() => {
      first = hook.result.current.save();
      void hook.result.current.save();
    });
    answer.resolve({});
    await act(() => first);
    expect(count("vector.update")).toBe(1);
  });

  it("checks and syncs the folder without saving the form", async () => {
    const { hook, calls } = settings({
      "vector.checkfolder": (path) => ({ [path as string]: { size: 3e9, file_count: 7 } }),
      "vector.syncFolder": () => ({}),
    });
    act(() => hook.result.current.edit("name", "unsaved"));
    await act(() => hook.result.current.sync());
    expect(toast.error).toHaveBeenCalledWith(SYNC_WITHOUT_FOLDER);
    await act(() => hook.result.current.check());
    expect(calls).toHaveLength(0);

    act(() => hook.result.current.edit("folder", "/srv/docs"));
    await act(() => hook.result.current.check());
    expect(hook.result.current.folderMessage).toBe("Folder found of 3GB with 7 files");
    await act(() => hook.result.current.sync());
    expect(calls.map((c) => c.path)).toEqual(["vector.checkfolder", "vector.syncFolder"]);
    expect(calls[1]?.input).toEqual({ folder: "/srv/docs", collection: "v1" });

    act(() => hook.result.current.edit("folder", "/srv/docs/"));
    expect(hook.result.current.folderMessage).toBe("");
    expect(hook.result.current.dirty).toBe(true);
  });

  it("drops a check answer for a path edited meanwhile", async () => {
    const answer = deferred<unknown>();
    const { hook } = settings({ "vector.checkfolder": () => answer.promise });
    act(() => hook.result.current.edit("folder", "/srv/a"));
    let check!: Promise<void>;
    act(() => {
      check = hook.result.current.check();
    });
    act(() => hook.result.current.edit("folder", "/srv/ab"));
    answer.resolve({ "/srv/a": { size: 1e9, file_count: 1 } });
    await act(() => check);
    expect(hook.result.current.folderMessage).toBe("");
  });
});

describe("deleting a collection", () => {
  function deletion(answer: () => unknown) {
    const other = { id: "v2", name: "Contratti" };
    const fake = fakeAppliance({ "vector.getAll": () => [record, other], "vector.delete": answer });
    fake.queryClient.setQueryData([["vector", "getAll"], { type: "query" }], [record, other]);
    const hook = renderHook(() => useDeleteCollection(record), { wrapper: withShellProviders(fake.transport, "/dc/vector/v1/settings") });
    const listed = () => (fake.queryClient.getQueryData([["vector", "getAll"], { type: "query" }]) as { id: string }[]).map((v) => v.id);
    return { ...fake, hook, listed };
  }

  it.each([
    ["refused while files load", () => "files-loading", "You can't delete this vector DB because while file is loading."],
    ["failing", () => Promise.reject(new Error("down")), "Failed to delete vector database"],
  ])("%s: the collection comes back and the user is back on its page", async (_, answer, message) => {
    const { hook, listed } = deletion(answer);
    await act(() => hook.result.current.run());
    expect(toast.error).toHaveBeenCalledWith(message);
    expect(screen.getByTestId("location").textContent).toBe("/dc/vector/v1");
    await waitFor(() => expect(listed()).toEqual(["v1", "v2"]));
  });

  it("leaves the list at once and lands on /dc when deleted", async () => {
    const answer = deferred<unknown>();
    const { hook, listed, calls } = deletion(() => answer.promise);
    let run!: Promise<void>;
    act(() => {
      run = hook.result.current.run();
    });
    await waitFor(() => expect(listed()).toEqual(["v2"]));
    expect(screen.getByTestId("location").textContent).toBe("/dc");
    answer.resolve("ok");
    await act(() => run);
    expect(toast.success).toHaveBeenCalledWith("Vector database deleted successfully");
    expect(calls.find((c) => c.path === "vector.delete")?.input).toEqual({ id: "v1", emdegging: "V3B" });
  });
});
