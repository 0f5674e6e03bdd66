// Keeps a Socket.IO connection coming back after an outage of any length. Socket.IO's own quick
// attempts (1 s, 2 s, 4 s, 5 s, 5 s) run first; once they give up, attempts continue from 5 s,
// doubling up to every 30 s, each delay drawn between half and all of its step so that many
// windows do not knock at the same moment. A nudge (the appliance answered a request, the window
// regained focus, the network came back) makes the next attempt at once.
import type { Socket } from "socket.io-client";

export const slowAttemptFirstMs = 5_000;
export const slowAttemptMaxMs = 30_000;

/** Delay before the n-th attempt (from 0) after the quick attempts gave up. */
export function slowAttemptDelay(attempt: number, random: () => number = Math.random): number {
  const step = Math.min(slowAttemptMaxMs, slowAttemptFirstMs * 2 ** attempt);
  return Math.round(step / 2 + (random() * step) / 2);
}

export interface Recovery {
  /** Tries at once when the connection is waiting for its next slow attempt. */
  nudge(): void;
  stop(): void;
}

export function keepReconnecting(socket: Socket, random: () => number = Math.random): Recovery {
  const manager = socket.io;
  let slow = false;
  let attempts = 0;
  let attempting = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const clearTimer = () => {
    clearTimeout(timer);
    timer = undefined;
  };
  const attempt = () => {
    clearTimer();
    attempting = true;
    attempts += 1;
    manager.open((error) => {
      attempting = false;
      if (error && slow) schedule();
    });
  };
  const schedule = () => {
    clearTimer();
    timer = setTimeout(attempt, slowAttemptDelay(attempts, random));
  };
  const onGaveUp = () => {
    slow = true;
    attempts = 0;
    schedule();
  };
  const onConnect = () => {
    slow = false;
    attempting = false;
    clearTimer();
  };

  manager.on("reconnect_failed", onGaveUp);
  socket.on("connect", onConnect);
  return {
    nudge() {
      if (slow && !attempting && !socket.connected) attempt();
    },
    stop() {
      slow = false;
      clearTimer();
      manager.off("reconnect_failed", onGaveUp);
      socket.off("connect", onConnect);
    },
  };
}
