// What the knowledge base page takes from the running app: the appliance address its uploads
// go to, the sign-in token, and the shared socket its status records arrive on.
import { useBoxAddress } from "../../core/boxAddress/serverBoxAddress";
import { useDeepLink } from "../../core/session/useDeepLink";
import { useApplianceSocket } from "../../core/socket/useApplianceSocket";
import type { Socket } from "socket.io-client";

export interface PageEnvironment {
  /** The account's appliance address (else the current one); empty when none is known. */
  applianceAddress: string;
  token: string | null;
  socket: Socket | null;
}

export function usePageEnvironment(): PageEnvironment {
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const socket = useApplianceSocket(boxAddress || undefined);
  return { applianceAddress: boxAddress.replace(/\/+$/, ""), token, socket };
}
