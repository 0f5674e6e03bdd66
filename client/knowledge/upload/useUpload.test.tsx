import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useUpload } from "./useUpload";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("useUpload", () => {
  it("is uploading until the transfer settles and answers the stored key", async () => {
    let finish: (response: Response) => void = () => undefined;
    vi.stubGlobal("fetch", () => new Promise<Response>((resolve) => (finish = resolve)));
    const generate = vi.fn(async () => ({ url: "http://127.0.0.1/signed" }));
    const { result } = renderHook(() => useUpload(generate));

    let pending: Promise<unknown> = Promise.resolve();
    act(() => {
      pending = result.current.upload(new Blob(["x"], { type: "text/plain" }), "c-f-a.txt", "pdfs/");
    });
    expect(result.current.isUploading).toBe(true);
    await vi.waitFor(() => expect(generate).toHaveBeenCalled());

    await act(async () => {
      finish(new Response(null, { status: 200 }));
      expect(await pending).toEqual({ key: "pdfs/c-f-a.txt" });
    });
    expect(result.current.isUploading).toBe(false);
  });

  it("is no longer uploading after a failure", async () => {
    const { result } = renderHook(() => useUpload(() => Promise.reject(new Error("no"))));
    await act(async () => {
      expect(await result.current.upload(new Blob(["x"]), "n", "p/")).toBeUndefined();
    });
    expect(result.current.isUploading).toBe(false);
  });
});
