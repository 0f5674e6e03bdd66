import { act, renderHook, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { DocTemplateRecord } from "../../../core/transport/catalogue";
import { fakeAppliance, withShellProviders } from "../../../core/testing/fakeAppliance";
import { templateUpdateInput } from "./templateSettingsForm";
import { DELETE_FAILED, SAVE_FAILED, UPLOAD_FAILED, useTemplateSettings } from "./useTemplateSettings";

vi.mock("../../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
import { toast } from "../../../core/ui/toast";

const record: DocTemplateRecord = { id: "t1", name: "Offerta", desc: "d", bio: "b", image: "http://box/t.png", shared: true, createdAt: new Date(0) };

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

it.each([
  ["without a new icon: the current image, the stored sharing flag", record, undefined, { image: "http://box/t.png", shared: true }],
  ["with a new icon: its key", record, "docImage/t1", { image: "docImage/t1", shared: true }],
  ["a record without image or flag", { ...record, image: null, shared: undefined }, undefined, { image: null, shared: false }],
])("a save sends %s", (_, from, key, expected) => {
  expect(templateUpdateInput(from, { name: "N", desc: "D", bio: "B" }, key)).toEqual({ id: "t1", name: "N", desc: "D", bio: "B", ...expected });
});

function settings(handlers: Record<string, (input: unknown) => unknown>) {
  const fake = fakeAppliance({ "docTemplate.get": () => record, "docTemplate.getAll": () => [record], ...handlers });
  const hook = renderHook(() => useTemplateSettings(record), { wrapper: withShellProviders(fake.transport, "/dc/documentemplate/t1/settings") });
  return { ...fake, hook };
}

describe("the template settings form", () => {
  it("keeps the edit through a failed save, says so, and saves it on the next try", async () => {
    let refuse = true;
    const { hook, count } = settings({ "docTemplate.update": () => (refuse ? Promise.reject(new Error("down")) : { success: true }) });
    act(() => hook.result.current.edit("desc", "nuova"));
    await act(() => hook.result.current.save());
    expect(toast.error).toHaveBeenCalledWith(SAVE_FAILED);
    expect(hook.result.current).toMatchObject({ dirty: true, saveFailed: true, saving: false, fields: { desc: "nuova" } });
    refuse = false;
    await act(() => hook.result.current.save());
    expect(hook.result.current).toMatchObject({ dirty: false, saveFailed: false });
    expect(count("docTemplate.update")).toBe(2);
  });

  it("a failed icon upload sends no update and keeps the icon", async () => {
    const { hook, count } = settings({ "storage.generateV4UploadSignedUrl": () => Promise.reject(new Error("no storage")), "docTemplate.update": () => ({}) });
    const file = new File(["x"], "icon.png", { type: "image/png" });
    act(() => hook.result.current.setIcon(file));
    await act(() => hook.result.current.save());
    expect(toast.error).toHaveBeenCalledWith(UPLOAD_FAILED);
    expect(count("docTemplate.update")).toBe(0);
    expect(hook.result.current).toMatchObject({ icon: file, dirty: true });
  });

  it.each([
    ["succeeds: the user goes to /dc", () => ({ id: "t1" }), "/dc", false],
    ["fails: the user stays and is told", () => Promise.reject(new Error("down")), "/dc/documentemplate/t1/settings", true],
  ])("a deletion that %s, sending no settings save", async (_, answer, where, told) => {
    const { hook, count } = settings({ "docTemplate.delete": answer });
    act(() => hook.result.current.edit("name", "unsaved"));
    await act(() => hook.result.current.destroy());
    expect(screen.getByTestId("location").textContent).toBe(where);
    expect(vi.mocked(toast.error).mock.calls.some(([m]) => m === DELETE_FAILED)).toBe(told);
    expect(count("docTemplate.update")).toBe(0);
    expect(hook.result.current.deleting).toBe(false);
  });
});
