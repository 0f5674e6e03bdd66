// The only module that knows the desktop host's call bridge. In a plain browser there is no
// bridge: host-only commands are logged and rejected, so every screen still runs.

export type HostEvent<T = unknown> = { event: string; id: number; payload: T };
export type Unlisten = () => Promise<void>;
/** A callback channel: its `id` goes into a command's arguments; the host sends messages to it. */
export type HostChannel = { id: number; close: () => void };

export interface HostIpc {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (event: HostEvent) => void): Promise<Unlisten>;
  /** Missing from hosts built before channels existed; they then deliver no messages. */
  channel?(handler: (message: unknown) => void): HostChannel;
}

declare global {
  interface Window {
    __VELTRIUM_IPC__?: HostIpc;
  }
}

const browserStub: HostIpc = {
  invoke(command) {
    console.warn("Host command unavailable outside the desktop app:", command);
    return Promise.reject(`not available outside the desktop app: ${command}`);
  },
  listen() {
    return Promise.resolve(() => Promise.resolve());
  },
};

const silentChannel: HostChannel = { id: 0, close: () => undefined };

function ipc(): HostIpc {
  return (typeof window !== "undefined" && window.__VELTRIUM_IPC__) || browserStub;
}

export function isDesktopHost(): boolean {
  return typeof window !== "undefined" && window.__VELTRIUM_IPC__ !== undefined;
}

/** Calls a host command; rejects with the host's plain-text reason. */
export function invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  return ipc().invoke(command, args) as Promise<T>;
}

export function listen<T = unknown>(event: string, handler: (event: HostEvent<T>) => void): Promise<Unlisten> {
  return ipc().listen(event, handler as (event: HostEvent) => void);
}

/** Opens a channel the host can send messages to until it is closed. */
export function openChannel<T>(handler: (message: T) => void): HostChannel {
  const host = ipc();
  return host.channel ? host.channel(handler as (message: unknown) => void) : silentChannel;
}

/** Opens a link in the system browser (or with the named program). */
export function openUrl(url: string, openWith?: string): Promise<void> {
  return invoke<void>("opener.open_url", openWith === undefined ? { url } : { url, with: openWith });
}

export function appVersion(): Promise<string> {
  return invoke<string>("app.version");
}

/** The first deep link among the arguments the program was started with, or null. */
export function initialDeepLink(): Promise<string | null> {
  return invoke<string | null>("get_initial_deep_link");
}

/** Deep links the program was started with, if any. */
export async function currentDeepLinks(): Promise<string[]> {
  return (await invoke<string[] | null>("url_scheme.get_current")) ?? [];
}
