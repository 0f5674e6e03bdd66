import { useMemo } from "react";
import type { Socket } from "socket.io-client";
import { useBoxAddress } from "../boxAddress/useBoxAddress";
import { getSocket, getSocketUrl } from "./socketRegistry";

/**
 * The shared socket of an appliance (by default the current box address), for listeners such as
 * the document status store; null without an address.
 */
export function useApplianceSocket(address?: string): Socket | null {
  const { boxAddress } = useBoxAddress();
  const target = address ?? boxAddress;
  return useMemo(() => (target ? getSocket(getSocketUrl(target)) : null), [target]);
}
