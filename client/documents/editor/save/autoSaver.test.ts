import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AutoSaver, type SaveState } from "./autoSaver";

function setUp(save: (html: string) => Promise<void> = async () => undefined) {
  const states: SaveState[] = [];
  const kept: string[] = [];
  const dropped: number[] = [];
  const saveMock = vi.fn(save);
  const saver = new AutoSaver({
    save: saveMock,
    onState: (state) => states.push(state),
    keepLocally: (html) => kept.push(html),
    dropLocal: () => dropped.push(1),
  });
  saver.setEnabled(true);
  const status = () => states.at(-1)?.status ?? "idle";
  return { saver, save: saveMock, states, kept, dropped, status };
}

describe("AutoSaver", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("saves the opened document once after 2 s, then only after a change", async () => {
    const { saver, save, status } = setUp();
    saver.adoptInitial("<p>a</p>");
    saver.adoptInitial("<p>ignored</p>");
    await vi.advanceTimersByTimeAsync(1999);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledWith("<p>a</p>");
    expect(status()).toBe("saved");
    await vi.advanceTimersByTimeAsync(2000);
    expect(status()).toBe("idle");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("a typing burst is one save of the last text, made only when asked for", async () => {
    const { saver, save } = setUp();
    let serialised = 0;
    for (let i = 1; i <= 5; i++) {
      saver.change(() => {
        serialised++;
        return `<p>${i}</p>`;
      });
      await vi.advanceTimersByTimeAsync(1500);
    }
    expect(serialised).toBe(0);
    await vi.advanceTimersByTimeAsync(500);
    expect(save.mock.calls).toEqual([["<p>5</p>"]]);
    expect(serialised).toBe(1);
  });

  it("a change during a save goes out right after it, never two saves at once", async () => {
    let finish!: () => void;
    const { saver, save } = setUp(() => new Promise<void>((resolve) => (finish = resolve)));
    saver.change("<p>one</p>");
    await vi.advanceTimersByTimeAsync(2000);
    saver.change("<p>two</p>");
    await vi.advanceTimersByTimeAsync(2000);
    expect(save).toHaveBeenCalledTimes(1);
    finish();
    await vi.advanceTimersByTimeAsync(0);
    expect(save.mock.calls).toEqual([["<p>one</p>"], ["<p>two</p>"]]);
  });

  it("a failing save keeps the edit, shows the error, retries with back-off and drops the local copy once saved", async () => {
    let failing = true;
    const { saver, save, states, kept, dropped, status } = setUp(async () => {
      if (failing) throw new Error("INTERNAL_SERVER_ERROR");
    });
    saver.change("<p>keep me</p>");
    await vi.advanceTimersByTimeAsync(2000);
    expect(states.at(-1)).toMatchObject({ status: "error", error: "INTERNAL_SERVER_ERROR" });
    expect(saver.dirty).toBe(true);
    expect(kept).toContain("<p>keep me</p>");
    await vi.advanceTimersByTimeAsync(2000);
    expect(save).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(3999);
    expect(save).toHaveBeenCalledTimes(2);
    failing = false;
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledTimes(3);
    expect(status()).toBe("saved");
    expect(saver.dirty).toBe(false);
    expect(dropped).toHaveLength(1);
  });

  it("a failure without a message reads \"Save failed\"; a manual save runs at once", async () => {
    const { saver, save, states } = setUp(() => Promise.reject(new Error("")));
    saver.change("<p>x</p>");
    await vi.advanceTimersByTimeAsync(2000);
    expect(states.at(-1)?.error).toBe("Save failed");
    await saver.saveNow();
    expect(save).toHaveBeenCalledTimes(2);
  });

  it("nothing is saved while disabled or when the text is empty", async () => {
    const { saver, save } = setUp();
    saver.setEnabled(false);
    saver.change("<p>x</p>");
    await vi.advanceTimersByTimeAsync(5000);
    saver.setEnabled(true);
    saver.change("");
    await vi.advanceTimersByTimeAsync(5000);
    expect(save).not.toHaveBeenCalled();
  });

  it("leaving with unsaved changes keeps them locally and sends them one last time", async () => {
    const { saver, save, kept } = setUp(() => Promise.reject(new Error("offline")));
    saver.change("<p>unsaved</p>");
    saver.flush();
    expect(kept).toEqual(["<p>unsaved</p>"]);
    await saver.close();
    expect(save).toHaveBeenCalledWith("<p>unsaved</p>");
    await vi.advanceTimersByTimeAsync(60_000);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("releasing answers the last saved text, and nothing is saved or kept after it", async () => {
    const { saver, save, kept, dropped } = setUp();
    saver.change("<p>a</p>");
    await vi.advanceTimersByTimeAsync(2000);
    saver.change("<p>ab</p>");
    expect(saver.release()).toBe("<p>a</p>");
    expect(dropped.length).toBeGreaterThan(0);
    saver.change("<p>abc</p>");
    saver.reopen();
    await saver.close();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(save).toHaveBeenCalledTimes(1);
    expect(kept).not.toContain("<p>abc</p>");
    expect(new AutoSaver({ save, onState: () => {} }).release()).toBe("");
  });
});
