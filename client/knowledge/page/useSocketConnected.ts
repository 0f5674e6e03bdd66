import { useCallback, useSyncExternalStore } from "react";
import type { Socket } from "socket.io-client";

/** Whether the socket is connected now; false without one. */
export function useSocketConnected(socket: Socket | null): boolean {
  const subscribe = useCallback(
    (onChange: () => void) => {
      if (!socket) return () => {};
      socket.on("connect", onChange);
      socket.on("disconnect", onChange);
      return () => {
        socket.off("connect", onChange);
        socket.off("disconnect", onChange);
      };
    },
    [socket],
  );
  return useSyncExternalStore(subscribe, () => socket?.connected ?? false);
}
