import { createContext, useContext } from "react";
import type { QueryClient } from "@tanstack/react-query";
import type { ProcedureClient } from "./procedureClient";

export type Transport = {
  queryClient: QueryClient;
  /** The procedure client for the current sign-in token and box address. */
  getClient(): ProcedureClient;
};

export const TransportContext = createContext<Transport | null>(null);

export function useTransport(): Transport {
  const transport = useContext(TransportContext);
  if (!transport) throw new Error("useTransport must be used within a TrpcProvider");
  return transport;
}
