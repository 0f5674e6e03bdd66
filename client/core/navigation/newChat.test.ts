import { describe, expect, it, vi } from "vitest";
import { openNewChat } from "./newChat";

function fakeCache(answer: () => Promise<string>) {
  const steps: string[] = [];
  const record = (op: string) => async (target?: string) => void steps.push(`${op} ${target}`);
  const utils = {
    invalidate: record("invalidate"),
    reset: record("reset"),
    fetch: vi.fn(async (path: string) => {
      steps.push(`fetch ${path}`);
      return answer();
    }),
  };
  const push = vi.fn((path: string) => void steps.push(`push ${path}`));
  return { utils: utils as unknown as Parameters<typeof openNewChat>[0], push, steps };
}

describe("openNewChat", () => {
  it("drops the cached id and chat contents, marks the recent list stale, then opens the fresh id", async () => {
    const { utils, push, steps } = fakeCache(async () => "65b0new");
    await openNewChat(utils, push);
    expect(steps).toEqual([
      "invalidate chat.bson",
      "reset chat.getChat",
      "reset chat.getMessage",
      "invalidate chat.getLast",
      "fetch chat.bson",
      "push /inter/chat/65b0new",
    ]);
  });

  it.each([
    ["fails", () => Promise.reject(new Error("down"))],
    ["answers nothing", () => Promise.resolve("")],
  ])("goes nowhere when chat.bson %s", async (_, answer) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { utils, push } = fakeCache(answer);
    await expect(openNewChat(utils, push)).resolves.toBeUndefined();
    expect(push).not.toHaveBeenCalled();
  });
});
