import { act, renderHook, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatRecord } from "../../core/transport/catalogue";
import { ProcedureError } from "../../core/transport/errors";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { matchingTiles } from "../../core/ui/tileSearch";
import { formOf, newCollection, setChatInput } from "./chatSettingsForm";
import { saveChatSettings } from "./saveChat";
import { DELETE_FAILED, SAVE_FAILED, useChatSettings } from "./useChatSettings";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
import { toast } from "../../core/ui/toast";

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const unique = new ProcedureError("\nInvalid `prisma.chat.create()` invocation:\n\nUnique constraint failed on the constraint: `_id_`", {
  data: { code: "INTERNAL_SERVER_ERROR" },
});
const otherFailure = new ProcedureError("Unique constraint failed", { data: { code: "BAD_REQUEST" } });

describe("saving chat settings", () => {
  const input = setChatInput("c9", { ...formOf(null), name: "Progetto", vectorId: ["v1"], personality: "Breve." });

  it.each([
    ["a chat with a record is updated at once", true, () => Promise.resolve({}), ["setChat"], true],
    ["a chat without a record is created under its id first", false, () => Promise.resolve({}), ["createCustomChat", "setChat"], true],
    ["a record created meanwhile still gets the form", false, () => Promise.reject(unique), ["createCustomChat", "setChat"], true],
    ["any other creation failure saves nothing", false, () => Promise.reject(otherFailure), ["createCustomChat"], false],
  ])("%s", async (_, hasRecord, create, called, succeeds) => {
    const calls: string[] = [];
    const save = saveChatSettings(
      {
        createCustomChat: (value) => (calls.push("createCustomChat"), expect(value).toEqual({ id: "c9" }), create()),
        setChat: (value) => (calls.push("setChat"), expect(value).toEqual(input), Promise.resolve({})),
      },
      hasRecord,
      input,
    );
    await (succeeds ? expect(save).resolves.toBeUndefined() : expect(save).rejects.toBe(otherFailure));
    expect(calls).toEqual(called);
  });

  it("sends the whole form, leaving out what the record never had", () => {
    expect(input).toEqual({ chatId: "c9", name: "Progetto", color: 0, vectorId: ["v1"], personality: "Breve." });
    expect(setChatInput("c1", { ...formOf({ id: "c1", modelId: "m1" }), vectorId: [] })).toEqual({
      chatId: "c1", name: "New Chat", color: 0, modelId: "m1", vectorId: [], personality: "",
    });
  });

  it("names a new knowledge base after the moment, in the US short form", () => {
    expect(newCollection(new Date(2026, 11, 14, 10, 24))).toMatchObject({ name: "New Folder Dec 14, 10:24 AM", strategy: "DOCUMENT", embedding: "V3B", sst: true, intent: false });
  });

  it("finds a knowledge base by its id even when the name does not match", () => {
    const bases = [{ id: "kb-legal", name: "Contratti", desc: null }, { id: "kb-2", name: "Manuali", desc: "Legali" }];
    expect(matchingTiles(bases, "KB-LEGAL").map((b) => b.id)).toEqual(["kb-legal"]);
    expect(matchingTiles(bases, "legal").map((b) => b.id)).toEqual(["kb-legal", "kb-2"]);
  });
});

describe("the chat settings form", () => {
  const record: ChatRecord = { id: "c1", name: "Meteo", vectorId: ["v1"], personality: "" };

  function setup(handlers: Record<string, (input: unknown) => unknown>, initial: ChatRecord | null = record) {
    const fake = fakeAppliance({ "chat.getLast": () => [], "chat.getChat": () => record, ...handlers });
    const hook = renderHook(({ current }) => useChatSettings("c1", current), {
      initialProps: { current: initial },
      wrapper: withShellProviders(fake.transport, "/inter/chat/c1/settings"),
    });
    return { ...fake, hook };
  }

  it("keeps the edit through a failed save and through a refreshed record", async () => {
    let refuse = true;
    const { hook } = setup({ "chat.setChat": () => (refuse ? Promise.reject(new Error("down")) : {}) });
    act(() => hook.result.current.edit({ personality: "Rispondi in rima." }));
    act(() => hook.result.current.toggleVector("v1"));
    await act(() => hook.result.current.save());
    expect(toast.error).toHaveBeenCalledWith(SAVE_FAILED);
    expect(hook.result.current).toMatchObject({ dirty: true, saveFailed: true, justSaved: false, form: { personality: "Rispondi in rima.", vectorId: [] } });

    hook.rerender({ current: { ...record, name: "Renamed elsewhere" } });
    expect(hook.result.current.form).toMatchObject({ name: "Meteo", personality: "Rispondi in rima." });

    refuse = false;
    await act(() => hook.result.current.save());
    expect(hook.result.current).toMatchObject({ dirty: false, saveFailed: false, justSaved: true });
  });

  it("an untouched form follows the record", () => {
    const { hook } = setup({});
    hook.rerender({ current: { ...record, name: "Renamed elsewhere", personality: "P" } });
    expect(hook.result.current.form).toMatchObject({ name: "Renamed elsewhere", personality: "P" });
    expect(hook.result.current.dirty).toBe(false);
  });

  it("a deletion asked for while a save runs waits for the save, then deletes", async () => {
    const answer = deferred<unknown>();
    const { hook, calls } = setup({ "chat.setChat": () => answer.promise, "chat.deleteChat": () => ({ id: "c1" }), "chat.getMessage": () => [] });
    act(() => hook.result.current.edit({ name: "Nuovo nome" }));
    let saving!: Promise<boolean>;
    act(() => void (saving = hook.result.current.save()));
    let removing!: Promise<void>;
    act(() => void (removing = hook.result.current.remove()));
    expect(hook.result.current.deleting).toBe(true);
    await act(async () => answer.resolve({}));
    await act(() => Promise.all([saving, removing]));
    expect(calls.map((c) => c.path).filter((p) => p.startsWith("chat.") && p !== "chat.getLast")).toEqual(["chat.setChat", "chat.deleteChat"]);
    expect(screen.getByTestId("location").textContent).toBe("/inter");
  });

  it.each([
    ["with unsaved edits: the whole form with the new one", { name: "Bozza" }, record, [{ chatId: "c1", name: "Bozza", color: 0, vectorId: ["v1", "v9"], personality: "" }]],
    ["clean, with a record: the selection with the new one", {}, record, [{ chatId: "c1", name: "Meteo", color: 0, vectorId: ["v1", "v9"], personality: "" }]],
    ["clean, without a record: nothing", {}, null, []],
  ])("a knowledge base created for the chat stores %s", async (_, change, initial, sent) => {
    const { hook, calls } = setup({ "chat.setChat": () => ({}), "chat.createCustomChat": () => ({}) }, initial);
    act(() => hook.result.current.edit(change));
    await act(async () => void expect(await hook.result.current.addCreatedCollection("v9")).toBe(true));
    expect(calls.filter((c) => c.path === "chat.setChat").map((c) => c.input)).toEqual(sent);
    expect(hook.result.current.dirty).toBe(false);
  });

  it("a failed deletion stays on the screen and says so; a deletion lands on the interactions", async () => {
    let refuse = true;
    const { hook } = setup({ "chat.deleteChat": () => (refuse ? Promise.reject(new Error("down")) : { id: "c1" }), "chat.getMessage": () => [] });
    await act(() => hook.result.current.remove());
    expect(toast.error).toHaveBeenCalledWith(DELETE_FAILED);
    expect(screen.getByTestId("location").textContent).toBe("/inter/chat/c1/settings");
    expect(hook.result.current.deleting).toBe(false);
    refuse = false;
    await act(() => hook.result.current.remove());
    expect(screen.getByTestId("location").textContent).toBe("/inter");
  });
});
