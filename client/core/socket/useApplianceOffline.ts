import { useEffect, useState } from "react";
import { getSocket, getSocketUrl } from "./socketRegistry";

/** A drop shorter than this (a quick reconnection) is not worth telling the user about. */
export const offlineGraceMs = 2_000;

/**
 * Whether the appliance at `boxAddress` has been unreachable for longer than a moment, judged by
 * the shared socket: set a little after it loses its connection or fails to connect, cleared as
 * soon as it is connected again.
 */
export function useApplianceOffline(boxAddress: string): boolean {
  const [offline, setOffline] = useState(false);

  useEffect(() => {
    if (!boxAddress) return;
    const socket = getSocket(getSocketUrl(boxAddress));
    let timer: ReturnType<typeof setTimeout> | undefined;
    const down = () => {
      if (timer === undefined) timer = setTimeout(() => setOffline(!socket.connected), offlineGraceMs);
    };
    const up = () => {
      clearTimeout(timer);
      timer = undefined;
      setOffline(false);
    };
    const onDisconnect = (reason: string) => {
      if (reason !== "io client disconnect") down();
    };
    socket.on("connect", up);
    socket.on("disconnect", onDisconnect);
    socket.on("connect_error", down);
    return () => {
      clearTimeout(timer);
      socket.off("connect", up);
      socket.off("disconnect", onDisconnect);
      socket.off("connect_error", down);
      setOffline(false);
    };
  }, [boxAddress]);

  return offline;
}
