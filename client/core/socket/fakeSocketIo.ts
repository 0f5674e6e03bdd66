// A stand-in for socket.io-client's `io` in tests: sockets whose state the test drives.
type Handler = (...args: unknown[]) => void;

class Emitter {
  private handlers = new Map<string, Set<Handler>>();
  on(event: string, handler: Handler) {
    if (!this.handlers.has(event)) this.handlers.set(event, new Set());
    this.handlers.get(event)!.add(handler);
    return this;
  }
  off(event: string, handler: Handler) {
    this.handlers.get(event)?.delete(handler);
    return this;
  }
  fire(event: string, ...args: unknown[]) {
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler(...args);
  }
  listenerCount(event: string) {
    return this.handlers.get(event)?.size ?? 0;
  }
}

/** The connection manager: `open` calls wait for the test to answer them. */
class FakeManager extends Emitter {
  opens: ((error?: Error) => void)[] = [];
  open(done: (error?: Error) => void) {
    this.opens.push(done);
    return this;
  }
}

export class FakeSocket extends Emitter {
  connected = false;
  active = true;
  io = new FakeManager();
  emitted: string[] = [];
  constructor(
    readonly url: string,
    readonly options: Record<string, unknown>,
  ) {
    super();
  }
  emit(event: string) {
    this.emitted.push(event);
    return this;
  }
  connect() {
    this.connected = true;
    this.fire("connect");
  }
  disconnect() {
    this.connected = false;
    this.active = false;
    this.fire("disconnect", "io client disconnect");
    return this;
  }
}

export const opened: FakeSocket[] = [];

export function io(url: string, options: Record<string, unknown>) {
  const socket = new FakeSocket(url, options);
  opened.push(socket);
  return socket;
}
