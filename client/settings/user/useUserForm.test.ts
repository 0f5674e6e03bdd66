import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useUserForm } from "./useUserForm";

afterEach(() => vi.restoreAllMocks());

describe("the profile form", () => {
  it("releases each chosen picture's preview once it is replaced, and the last one when the page closes", () => {
    const revoke = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const file = new File(["x"], "a.png", { type: "image/png" });
    const hook = renderHook(() => useUserForm({ id: "u1", name: "Ada", image: "https://img.test/u1.png" }, ""));
    act(() => hook.result.current.setPicture({ url: "blob:first", file }));
    act(() => hook.result.current.setPicture({ url: "blob:second", file }));
    expect(revoke.mock.calls).toEqual([["blob:first"]]);
    act(() => hook.result.current.setPicture({ url: null, file: null }));
    hook.unmount();
    expect(revoke.mock.calls).toEqual([["blob:first"], ["blob:second"]]);
  });

  it("tells a stored name from an edited one", () => {
    const hook = renderHook(() => useUserForm({ id: "u1", name: "A" }, ""));
    expect(hook.result.current.nameChanged).toBe(false);
    act(() => hook.result.current.change({ name: "Ab" }));
    expect(hook.result.current.nameChanged).toBe(true);
  });
});
