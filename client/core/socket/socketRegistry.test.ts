import { afterEach, describe, expect, it, vi } from "vitest";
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
    ["development default, its own address", "localhost:8787", "http://localhost:8787", "http://localhost:3001"],
    ["development default, another address", "localhost:8787", "http://192.168.1.100", "http://192.168.1.100"],
    ["release .local host", "veltrium-box.local", "http://veltrium-box.local", "http://veltrium-box.local"],
    ["release .local host with a port", "veltrium-box.local:8080", "http://veltrium-box.local:8080", "http://veltrium-box.local:8080"],
    ["release IP address", "192.168.1.100", "http://192.168.1.100", "http://192.168.1.100"],
    ["release on a further loopback address", "127.0.0.2:8787", "http://127.0.0.2:8787", "http://127.0.0.2:8787"],
    ["release, a name that only begins like the developer's", "localhost.local", "http://localhost.local", "http://localhost.local"],
    ["release, https address", "box.example:8443", "https://box.example:8443", "https://box.example:8443"],
  ])("%s: %s, %s → %s", (_case, defaultHost, address, url) => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    expect(getSocketUrl(address, defaultHost)).toBe(url);
    expect(log).toHaveBeenCalledTimes(url === address ? 0 : 1);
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
