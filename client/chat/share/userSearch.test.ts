import { describe, expect, it, vi } from "vitest";
import type { Profile } from "./permissions";
import { SEARCH_DELAY_MS, createUserSearch } from "./userSearch";

const bruno: Profile = { id: "b", name: "Bruno", email: "b@x" };

function manualTimers() {
  const jobs = new Map<number, () => void>();
  let next = 0;
  const delays: number[] = [];
  return {
    delays,
    schedule: (run: () => void, ms: number) => {
      delays.push(ms);
      jobs.set(++next, run);
      return next;
    },
    cancel: (handle: unknown) => jobs.delete(handle as number),
    flush: () => {
      const due = [...jobs.values()];
      jobs.clear();
      due.forEach((run) => run());
    },
  };
}

describe("user search", () => {
  it("asks an empty text at once and typed text after the pause, keeping only the last text", async () => {
    const search = vi.fn(async (query: string) => (query ? [bruno] : []));
    const timers = manualTimers();
    const load = createUserSearch(search, timers);

    expect(await load("")).toEqual([]);
    expect(search).toHaveBeenCalledWith("");

    const first = load("br");
    const second = load("  bru ");
    expect(search).toHaveBeenCalledTimes(1);
    timers.flush();
    expect(await first).toEqual([]);
    expect(await second).toEqual([bruno]);
    expect(search.mock.calls.map(([q]) => q)).toEqual(["", "bru"]);
    expect(timers.delays).toEqual([SEARCH_DELAY_MS, SEARCH_DELAY_MS]);
  });

  it("remembers answers per text and asks again after a failure, which offers nothing", async () => {
    let fail = true;
    const search = vi.fn(async () => {
      if (fail) throw new Error("timeout");
      return [bruno];
    });
    const timers = manualTimers();
    const load = createUserSearch(search, timers);

    const failed = load("bru");
    timers.flush();
    expect(await failed).toEqual([]);

    fail = false;
    const retried = load("bru");
    timers.flush();
    expect(await retried).toEqual([bruno]);
    expect(await load("bru")).toEqual([bruno]);
    expect(search).toHaveBeenCalledTimes(2);
  });
});
