import type { ReactNode } from "react";
import { useRootState } from "./RootProvider";
import { accountUrl } from "../core/config";
import { useDeepLink } from "../core/session/useDeepLink";
import { TransportProvider } from "../core/transport/TransportProvider";

/** The procedure client and query cache for the current sign-in token and box address. */
export function TrpcProvider({ children }: { children: ReactNode }) {
  const { token } = useDeepLink();
  const { boxAddress } = useRootState();
  return (
    <TransportProvider token={token} boxAddress={boxAddress} accountUrl={accountUrl}>
      {children}
    </TransportProvider>
  );
}
