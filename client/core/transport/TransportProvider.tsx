import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { QueryClientProvider } from "@tanstack/react-query";
import { createProcedureClient, type ProcedureClient } from "./procedureClient";
import { createQueryClient } from "./queryClient";
import { TransportContext, type Transport } from "./transportContext";

type Props = {
  token: string | null;
  boxAddress: string;
  accountUrl: string;
  fetch?: typeof fetch;
  children: ReactNode;
};

/**
 * Holds the query cache and the procedure client for the current (token, box address) pair.
 * When either changes to a pair with a box address, the cache is emptied and every query on
 * view fetches again through a new client.
 */
export function TransportProvider({ token, boxAddress, accountUrl, fetch, children }: Props) {
  const [queryClient] = useState(createQueryClient);
  const [client, setClient] = useState<ProcedureClient>(() => createProcedureClient({ accountUrl, boxAddress, token, fetch }));
  if (boxAddress && (client.token !== token || client.boxAddress !== boxAddress)) {
    setClient(createProcedureClient({ accountUrl, boxAddress, token, fetch }));
  }
  const current = useRef(client);
  const first = useRef(true);
  useLayoutEffect(() => {
    current.current = client;
  }, [client]);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    queryClient.removeQueries({ type: "inactive" });
    void queryClient.resetQueries();
  }, [client, queryClient]);

  const transport = useMemo<Transport>(() => ({ queryClient, getClient: () => current.current }), [queryClient]);
  return (
    <TransportContext.Provider value={transport}>
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    </TransportContext.Provider>
  );
}
