// One shared Socket.IO connection per socket URL for the whole window.
import { io, type ManagerOptions, type Socket, type SocketOptions } from "socket.io-client";
import { defaultBoxHost } from "../config";

export type SocketConnectOptions = Partial<ManagerOptions & SocketOptions>;

/** Loopback port the development appliance serves its sockets on. */
export const developmentSocketPort = 3001;

export const registryOptions: SocketConnectOptions = {
  transports: ["websocket", "polling"],
  reconnection: true,
  reconnectionAttempts: 5,
  reconnectionDelay: 1000,
  autoConnect: true,
};

type Entry = { socket: Socket; gaveUp: boolean };
const registry = new Map<string, Entry>();

/** The socket URL for a box address: the address itself, or the loopback port for the built-in default host. */
export function getSocketUrl(boxAddress: string): string {
  if (defaultBoxHost && boxAddress.includes(defaultBoxHost)) {
    console.log(`Using local port ${developmentSocketPort} for the socket connection in development`);
    return `http://localhost:${developmentSocketPort}`;
  }
  return boxAddress;
}

// Connected, or still trying: a connection whose reconnection attempts ran out is neither.
function isLive({ socket, gaveUp }: Entry): boolean {
  return socket.connected || (socket.active && !gaveUp);
}

export function getSocket(url: string, options: SocketConnectOptions = {}): Socket {
  const existing = registry.get(url);
  if (existing && isLive(existing)) return existing.socket;
  if (existing) existing.socket.disconnect();
  registry.delete(url);

  const socket = io(url, { ...registryOptions, ...options });
  const entry: Entry = { socket, gaveUp: false };
  socket.io.on("reconnect_failed", () => (entry.gaveUp = true));
  socket.io.on("reconnect", () => (entry.gaveUp = false));
  socket.on("disconnect", (reason) => {
    if (reason === "io client disconnect" && registry.get(url) === entry) registry.delete(url);
  });
  registry.set(url, entry);
  return socket;
}

export function disconnectSocket(url: string): void {
  const entry = registry.get(url);
  registry.delete(url);
  entry?.socket.disconnect();
}

export function disconnectAll(): void {
  const entries = [...registry.values()];
  registry.clear();
  for (const { socket } of entries) socket.disconnect();
}
