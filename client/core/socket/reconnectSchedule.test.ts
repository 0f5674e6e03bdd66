import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reportApplianceAnswer } from "../transport/applianceAnswers";
import { opened } from "./fakeSocketIo";
import { slowAttemptDelay } from "./reconnectSchedule";
import { disconnectAll, disconnectSocket, getSocket } from "./socketRegistry";

vi.mock("socket.io-client", () => import("./fakeSocketIo"));

describe("slowAttemptDelay", () => {
  it.each([
    [0, 0, 2_500],
    [0, 1, 5_000],
    [1, 0.5, 7_500],
    [2, 1, 20_000],
    [3, 0, 15_000],
    [3, 1, 30_000],
    [12, 1, 30_000],
  ])("attempt %i with random %d waits %i ms", (attempt, random, delay) => {
    expect(slowAttemptDelay(attempt, () => random)).toBe(delay);
  });
});

describe("the shared socket after an outage", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(Math, "random").mockReturnValue(1);
  });
  afterEach(() => {
    disconnectAll();
    opened.length = 0;
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  /** A registry connection that was up, went down, and whose quick attempts have run out. */
  function gaveUp() {
    const socket = getSocket("http://box");
    const fake = opened[0];
    fake.connect();
    fake.connected = false;
    fake.fire("disconnect", "transport close");
    fake.io.fire("reconnect_failed");
    return { socket, fake, opens: fake.io.opens };
  }

  it("leaves the quick attempts to Socket.IO, then keeps trying every 5, 10, 20, 30, 30 s", () => {
    const fake = (getSocket("http://box"), opened[0]);
    fake.fire("disconnect", "transport close");
    vi.advanceTimersByTime(120_000);
    expect(fake.io.opens).toHaveLength(0);

    fake.io.fire("reconnect_failed");
    const { opens } = fake.io;
    for (const [n, delay] of [5_000, 10_000, 20_000, 30_000, 30_000].entries()) {
      vi.advanceTimersByTime(delay - 1);
      expect(opens, `attempt ${n + 1} not yet`).toHaveLength(n);
      vi.advanceTimersByTime(1);
      expect(opens, `attempt ${n + 1}`).toHaveLength(n + 1);
      opens[n](new Error("xhr poll error"));
    }
  });

  it("is the same connection for every screen while it keeps trying", () => {
    const { socket } = gaveUp();
    expect(getSocket("http://box")).toBe(socket);
    expect(opened).toHaveLength(1);
  });

  it.each<[string, () => void]>([
    ["the appliance answers a request", () => reportApplianceAnswer()],
    ["the window regains focus", () => window.dispatchEvent(new Event("focus"))],
    ["the network comes back", () => window.dispatchEvent(new Event("online"))],
  ])("tries at once when %s, one attempt at a time, then resumes the schedule", (_case, trigger) => {
    const { opens } = gaveUp();
    trigger();
    expect(opens).toHaveLength(1);
    trigger();
    expect(opens).toHaveLength(1);
    opens[0](new Error("timeout"));
    vi.advanceTimersByTime(10_000);
    expect(opens).toHaveLength(2);
  });

  it("stops once connected, and starts again from 5 s after the next outage", () => {
    const { fake, opens } = gaveUp();
    vi.advanceTimersByTime(5_000);
    opens[0]();
    fake.connect();
    reportApplianceAnswer();
    vi.advanceTimersByTime(120_000);
    expect(opens).toHaveLength(1);

    fake.connected = false;
    fake.fire("disconnect", "transport close");
    fake.io.fire("reconnect_failed");
    vi.advanceTimersByTime(5_000);
    expect(opens).toHaveLength(2);
  });

  it("does nothing before the quick attempts gave up, and stops when the client closes the connection", () => {
    const fake = (getSocket("http://box"), opened[0]);
    reportApplianceAnswer();
    expect(fake.io.opens).toHaveLength(0);

    fake.io.fire("reconnect_failed");
    disconnectSocket("http://box");
    reportApplianceAnswer();
    vi.advanceTimersByTime(120_000);
    expect(fake.io.opens).toHaveLength(0);
  });
});
