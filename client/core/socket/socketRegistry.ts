// One shared Socket.IO connection per socket URL for the whole window.
import { io, type ManagerOptions, type Socket, type SocketOptions } from "socket.io-client";
import { defaultBoxHost } from "../config";
import { onApplianceAnswer } from "../transport/applianceAnswers";
import { keepReconnecting, type Recovery } from "./reconnectSchedule";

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

type Entry = { socket: Socket; recovery: Recovery };
const registry = new Map<string, Entry>();

/** Every registered connection that is waiting to come back tries at once. */
export function reconnectNow(): void {
  for (const { recovery } of registry.values()) recovery.nudge();
}

let triggersWatched = false;

// The appliance answering a request, the window regaining focus and the network coming back are
// all good moments to try again.
function watchReconnectTriggers(): void {
  if (triggersWatched) return;
  triggersWatched = true;
  onApplianceAnswer(reconnectNow);
  if (typeof window === "undefined") return;
  window.addEventListener("focus", reconnectNow);
  window.addEventListener("online", reconnectNow);
}

/**
 * A development build names the local machine as its default host ("localhost:8787"); a release
 * names the appliance (its ".local" name or an address), which serves its sockets itself.
 */
export function isDevelopmentHost(host: string): boolean {
  return /^localhost(:\d+)?$/i.test(host);
}

/**
 * The socket URL for a box address: the address itself, or, in a development build, the loopback
 * socket port for an address on the built-in default host.
 */
export function getSocketUrl(boxAddress: string, defaultHost: string = defaultBoxHost): string {
  if (isDevelopmentHost(defaultHost) && boxAddress.includes(defaultHost)) {
    console.log(`Using local port ${developmentSocketPort} for the socket connection in development`);
    return `http://localhost:${developmentSocketPort}`;
  }
  return boxAddress;
}

// Connected, or still trying (after an outage it keeps trying until the client closes it).
function isLive({ socket }: Entry): boolean {
  return socket.connected || socket.active;
}

export function getSocket(url: string, options: SocketConnectOptions = {}): Socket {
  const existing = registry.get(url);
  if (existing && isLive(existing)) return existing.socket;
  if (existing) close(existing);
  registry.delete(url);

  watchReconnectTriggers();
  const socket = io(url, { ...registryOptions, ...options });
  const entry: Entry = { socket, recovery: keepReconnecting(socket) };
  socket.on("disconnect", (reason) => {
    if (reason !== "io client disconnect") return;
    entry.recovery.stop();
    if (registry.get(url) === entry) registry.delete(url);
  });
  registry.set(url, entry);
  return socket;
}

// A connection that is down fires no disconnect event when closed: its recovery is stopped here.
function close(entry: Entry): void {
  entry.recovery.stop();
  entry.socket.disconnect();
}

export function disconnectSocket(url: string): void {
  const entry = registry.get(url);
  registry.delete(url);
  if (entry) close(entry);
}

export function disconnectAll(): void {
  const entries = [...registry.values()];
  registry.clear();
  entries.forEach(close);
}
