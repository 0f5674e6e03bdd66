import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { opened } from "./fakeSocketIo";
import { useServerStatus } from "./ServerStatusCard";
import { disconnectAll } from "./socketRegistry";

vi.mock("socket.io-client", () => import("./fakeSocketIo"));

afterEach(() => {
  disconnectAll();
  opened.length = 0;
});

describe("server status", () => {
  it("follows the connection and the users online, never below 0", () => {
    const { result } = renderHook(() => useServerStatus("http://box"));
    expect(result.current).toMatchObject({ isConnected: false, isConnecting: true, connectedUsers: 0 });
    const socket = opened[0];
    const steps: [string, unknown[], object][] = [
      ["connect_error", [new Error("refused")], { isConnected: false, isConnecting: false }],
      ["connect", [], { isConnected: true, isConnecting: false }],
      ["server_status", [{ connectedUsers: 3, processes: [] }], { connectedUsers: 3 }],
      ["user_connected", [], { connectedUsers: 4 }],
      ["server_status", [{ connectedUsers: "many" }], { connectedUsers: 4 }],
      ["disconnect", ["transport close"], { isConnected: false, isConnecting: false, connectedUsers: 0 }],
      ["user_disconnected", [], { connectedUsers: 0 }],
    ];
    for (const [event, args, expected] of steps) {
      act(() => socket.fire(event, ...args));
      expect(result.current, event).toMatchObject(expected);
    }
  });

  it("asks for the status on every connection and when shown on an open one, and leaves it open when it goes away", () => {
    const first = renderHook(() => useServerStatus("http://box"));
    act(() => opened[0].connect());
    expect(opened[0].emitted).toEqual(["get_server_status"]);
    first.unmount();
    expect(opened[0].listenerCount("server_status")).toBe(0);

    const { result } = renderHook(() => useServerStatus("http://box"));
    expect(opened).toHaveLength(1);
    expect(opened[0].connected).toBe(true);
    expect(opened[0].emitted).toEqual(["get_server_status", "get_server_status"]);
    expect(result.current.isConnected).toBe(true);

    act(() => {
      opened[0].connected = false;
      opened[0].fire("disconnect", "transport close");
      opened[0].connect();
    });
    expect(opened[0].emitted).toHaveLength(3);
  });

  it("shows disconnected at once without an address", () => {
    const { result } = renderHook(() => useServerStatus(""));
    expect(result.current).toMatchObject({ isConnected: false, isConnecting: false });
    expect(opened).toHaveLength(0);
  });
});
