import { useMemo } from "react";
import type { Socket } from "socket.io-client";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { getSocket, getSocketUrl } from "../../core/socket/socketRegistry";

/** The window's shared socket to the current appliance; none without an address. */
export function useApplianceSocket(): Socket | null {
  const { boxAddress } = useBoxAddress();
  return useMemo(() => (boxAddress ? getSocket(getSocketUrl(boxAddress)) : null), [boxAddress]);
}
