import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { opened } from "./fakeSocketIo";
import { disconnectAll } from "./socketRegistry";
import { offlineGraceMs, useApplianceOffline } from "./useApplianceOffline";

vi.mock("socket.io-client", () => import("./fakeSocketIo"));

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  disconnectAll();
  opened.length = 0;
  vi.useRealTimers();
});

describe("appliance offline notice", () => {
  it("shows after the connection has been down a moment and goes away by itself when it is back", () => {
    const { result } = renderHook(() => useApplianceOffline("http://box"));
    const socket = opened[0];
    act(() => socket.connect());
    const drop = () => {
      socket.connected = false;
      socket.fire("disconnect", "transport close");
    };

    act(drop);
    act(() => vi.advanceTimersByTime(offlineGraceMs - 1));
    expect(result.current, "a short drop").toBe(false);
    act(() => socket.connect());
    act(() => vi.advanceTimersByTime(offlineGraceMs));
    expect(result.current, "reconnected within the grace").toBe(false);

    act(drop);
    act(() => socket.fire("connect_error", new Error("xhr poll error")));
    act(() => vi.advanceTimersByTime(offlineGraceMs));
    expect(result.current, "down").toBe(true);
    act(() => socket.connect());
    expect(result.current, "back").toBe(false);
  });

  it("stays quiet when the client closes the connection itself", () => {
    const { result } = renderHook(() => useApplianceOffline("http://box"));
    act(() => opened[0].connect());
    act(() => opened[0].disconnect());
    act(() => vi.advanceTimersByTime(offlineGraceMs * 2));
    expect(result.current).toBe(false);
  });
});
