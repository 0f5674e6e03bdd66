import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultBoxAddress } from "../config";
import { opened } from "./fakeSocketIo";
import { disconnectAll, disconnectSocket, getSocket, getSocketUrl } from "./socketRegistry";

vi.mock("socket.io-client", () => import("./fakeSocketIo"));

afterEach(() => {
  disconnectAll();
  opened.length = 0;
  vi.restoreAllMocks();
});

describe("getSocketUrl", () => {
  it.each([
    ["http://192.168.1.100", "http://192.168.1.100"],
    ["https://box.example:8443", "https://box.example:8443"],
    [defaultBoxAddress, "http://localhost:3001"],
  ])("%s → %s", (address, url) => {
    vi.spyOn(console, "log").mockImplementation(() => {});
    expect(getSocketUrl(address)).toBe(url);
  });
});

describe("socket registry", () => {
  it("opens with websocket first, 5 reconnection attempts from 1 s, the caller's options winning", () => {
    const socket = getSocket("http://a", { reconnectionAttempts: 9, query: { x: "1" } });
    expect(opened[0].options).toEqual({
      transports: ["websocket", "polling"],
      reconnection: true,
      reconnectionAttempts: 9,
      reconnectionDelay: 1000,
      autoConnect: true,
      query: { x: "1" },
    });
    expect(socket).toBe(opened[0]);
  });

  it("shares a connection that is open or still connecting", () => {
    const connecting = getSocket("http://a");
    expect(getSocket("http://a")).toBe(connecting);
    opened[0].connect();
    expect(getSocket("http://a")).toBe(connecting);
    expect(getSocket("http://b")).not.toBe(connecting);
    expect(opened).toHaveLength(2);
  });

  it.each<[string, (url: string) => void]>([
    ["closed by the client", (url) => getSocket(url).disconnect()],
    ["removed by disconnectSocket", (url) => disconnectSocket(url)],
    ["removed by disconnectAll", () => disconnectAll()],
  ])("opens a new connection after the old one was %s", (_case, end) => {
    const first = getSocket("http://a");
    end("http://a");
    const second = getSocket("http://a");
    expect(second).not.toBe(first);
    expect(getSocket("http://a")).toBe(second);
  });

  it("keeps a connection that is reconnecting after a server disconnect", () => {
    const socket = getSocket("http://a");
    opened[0].connect();
    opened[0].connected = false;
    opened[0].fire("disconnect", "transport close");
    expect(getSocket("http://a")).toBe(socket);
  });
});
