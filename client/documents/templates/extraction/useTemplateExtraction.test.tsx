import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { fakeAppliance, withShellProviders } from "../../../core/testing/fakeAppliance";
import { ProcedureError } from "../../../core/transport/errors";
import { extractionKey } from "./extractionProgress";
import { EXTRACT_FAILED, EXTRACTED, NO_FILES, useTemplateExtraction } from "./useTemplateExtraction";

const appliance = vi.hoisted(() => {
  const listeners = new Set<(payload: unknown) => void>();
  return {
    listeners,
    socket: { on: (_: string, l: (p: unknown) => void) => listeners.add(l), off: (_: string, l: (p: unknown) => void) => listeners.delete(l) },
  };
});
vi.mock("../../../core/socket/useApplianceSocket", () => ({ useApplianceSocket: () => appliance.socket }));
vi.mock("../../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
import { toast } from "../../../core/ui/toast";

const emit = (payload: unknown) => act(() => appliance.listeners.forEach((listener) => listener(payload)));
const message = (status: string, extra: object = {}) => ({ task_id: "x1", task_name: "template_extraction", status, ...extra });
const pdf = new File(["%PDF"], "offerta.pdf", { type: "application/pdf" });

beforeEach(() => {
  localStorage.clear();
  appliance.listeners.clear();
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

function extraction(answer: (input: unknown) => unknown, template: () => unknown = () => ({ id: "t1" })) {
  const fake = fakeAppliance({ "docTemplate.extractFromDocument": answer, "docTemplate.get": template, "docTemplate.getAll": () => [] });
  const flush = vi.fn(() => Promise.resolve());
  const changed = vi.fn();
  const release = vi.fn();
  const editor = { beforeExtract: flush, beforeRefresh: release, onTemplateChanged: changed, sectionIds: () => ["top"] };
  const hook = renderHook(() => useTemplateExtraction("t1", editor), { wrapper: withShellProviders(fake.transport) });
  return { ...fake, hook, flush, changed, release };
}

describe("extracting sections from documents", () => {
  it("asks for files first, then sends them as numbered data URLs after the pending edits", async () => {
    const { hook, calls, flush } = extraction(() => ({ success: true, taskId: "x1" }));
    act(() => hook.result.current.toggle());
    await act(() => hook.result.current.run());
    expect(toast.error).toHaveBeenCalledWith(NO_FILES);
    expect(calls).toHaveLength(0);

    act(() => hook.result.current.choose([pdf, new File(["b"], "b.png", { type: "image/png" })]));
    await act(() => hook.result.current.run());
    expect(flush).toHaveBeenCalledOnce();
    const sent = calls[0]?.input as { documentImages: { url: string; page: number }[]; extractionPreferences: object; saveTemplate: boolean };
    expect(sent.documentImages.map((d) => [d.url.slice(0, 5), d.page])).toEqual([["data:", 1], ["data:", 2]]);
    expect(sent).toMatchObject({ saveTemplate: true, templateId: "t1", extractionPreferences: { extractionType: "standard" } });
    expect(hook.result.current).toMatchObject({ extracting: true, progress: { status: "processing", percentage: 0 } });
    expect(JSON.parse(localStorage.getItem(extractionKey("t1")) ?? "{}")).toMatchObject({ taskId: "x1" });
  });

  it("follows only its own task, then closes and reopens the editor when it completes", async () => {
    const { hook, changed, release } = extraction(() => ({ taskId: "x1" }));
    act(() => {
      hook.result.current.toggle();
      hook.result.current.choose([pdf]);
    });
    await act(() => hook.result.current.run());
    emit(message("processing", { message: "Analyzing page 1 of 2...", percentage: 45 }));
    emit({ ...message("completed"), task_id: "other" });
    expect(hook.result.current.progress).toMatchObject({ message: "Analyzing page 1 of 2...", percentage: 45 });
    expect(JSON.parse(localStorage.getItem(extractionKey("t1")) ?? "{}").progress.percentage).toBe(45);

    emit(message("completed"));
    expect(toast.success).toHaveBeenCalledWith(EXTRACTED);
    expect(hook.result.current).toMatchObject({ open: false, extracting: false, progress: null, files: [] });
    expect(localStorage.getItem(extractionKey("t1"))).toBeNull();
    await vi.waitFor(() => expect(changed).toHaveBeenCalledOnce());
    expect(release).toHaveBeenCalledOnce();
    expect(release.mock.invocationCallOrder[0]).toBeLessThan(changed.mock.invocationCallOrder[0]);
  });

  it("reopens the editor only once the changed template could be fetched", async () => {
    let refusals = 1;
    const template = () => {
      if (refusals-- > 0) throw new Error("appliance busy");
      return { id: "t1" };
    };
    const { hook, changed, count } = extraction(() => ({ taskId: "x1" }), template);
    act(() => hook.result.current.choose([pdf]));
    await act(() => hook.result.current.run());
    emit(message("completed"));
    await vi.waitFor(() => expect(count("docTemplate.get")).toBe(1));
    expect(changed).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(changed).toHaveBeenCalledOnce(), { timeout: 3000 });
    expect(count("docTemplate.get")).toBe(2);
  });

  it.each([
    ["failed with its message", message("failed", { message: "Page 2 unreadable" }), "Page 2 unreadable"],
    ["error without message", message("error"), EXTRACT_FAILED],
  ])("a task %s says so and keeps the files", async (_, payload, shown) => {
    const { hook } = extraction(() => ({ taskId: "x1" }));
    act(() => hook.result.current.choose([pdf]));
    await act(() => hook.result.current.run());
    emit(payload);
    expect(toast.error).toHaveBeenCalledWith(shown);
    expect(hook.result.current).toMatchObject({ extracting: false, progress: null, files: [pdf] });
    expect(localStorage.getItem(extractionKey("t1"))).toBeNull();
  });

  it("a refused call says so and leaves nothing running", async () => {
    const { hook } = extraction(() => Promise.reject(new Error("")));
    act(() => hook.result.current.choose([pdf]));
    await act(() => hook.result.current.run());
    expect(toast.error).toHaveBeenCalledWith(EXTRACT_FAILED);
    expect(hook.result.current).toMatchObject({ extracting: false, progress: null });
  });

  it.each([
    ["updated the template: it counts as updated", { id: "t1", sectionGroups: [{ id: "top" }, { id: "extracted" }] }, true],
    ["changed nothing: it is reported", { id: "t1", sectionGroups: [{ id: "top" }] }, false],
  ])("a call whose answer was lost and that %s", async (_, template, updated) => {
    const lost = () => Promise.reject(new ProcedureError("Nessuna risposta", { cause: new TypeError("Failed to fetch") }));
    const { hook, count } = extraction(lost, () => template);
    act(() => hook.result.current.choose([pdf]));
    await act(() => hook.result.current.run());
    expect(count("docTemplate.extractFromDocument")).toBe(1);
    expect(vi.mocked(toast.success).mock.calls.length > 0).toBe(updated);
    expect(vi.mocked(toast.error).mock.calls.length > 0).toBe(!updated);
    expect(hook.result.current).toMatchObject({ extracting: false, files: updated ? [] : [pdf] });
  });

  it("an answer without task ends the extraction and refreshes the template a moment later", async () => {
    const { hook, changed, count } = extraction(() => ({ success: true }));
    act(() => hook.result.current.choose([pdf]));
    await act(() => hook.result.current.run());
    expect(hook.result.current).toMatchObject({ extracting: false, files: [] });
    expect(count("docTemplate.get")).toBe(0);
    await vi.waitFor(() => expect(changed).toHaveBeenCalledOnce());
  });

  it("a reopened editor keeps following a task that was running", () => {
    localStorage.setItem(extractionKey("t1"), JSON.stringify({ taskId: "x1", progress: { status: "processing", percentage: 60 }, timestamp: Date.now() - 1000 }));
    const { hook } = extraction(() => ({}));
    expect(hook.result.current).toMatchObject({ open: true, extracting: true, progress: { percentage: 60 } });
    emit(message("processing", { percentage: 80 }));
    expect(hook.result.current.progress?.percentage).toBe(80);
  });
});
