// A scripted procedure client behind a real query cache, for rendering shell pieces in tests.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { TransportContext, type Transport } from "../transport/transportContext";

export type Call = { kind: string; path: string; input: unknown };
type Handler = (input: unknown) => unknown;

export function fakeAppliance(handlers: Record<string, Handler>) {
  const calls: Call[] = [];
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const transport: Transport = {
    queryClient,
    getClient: () => ({
      boxAddress: "http://box.test",
      token: "t",
      call: async (kind, path, input) => {
        calls.push({ kind, path, input });
        const handler = handlers[path];
        if (!handler) throw new Error(`no handler for ${path}`);
        return handler(input);
      },
    }),
  };
  const count = (path: string, input?: unknown) =>
    calls.filter((c) => c.path === path && (input === undefined || c.input === input)).length;
  return { calls, count, transport, queryClient };
}

/** Shows the current path, so tests can read where navigation went. */
function Location() {
  return <div data-testid="location">{useLocation().pathname}</div>;
}

export function withShellProviders(transport: Transport, path = "/") {
  return function Wrapper({ children }: { children: ReactNode }) {
    return (
      <TransportContext.Provider value={transport}>
        <QueryClientProvider client={transport.queryClient}>
          <MemoryRouter initialEntries={[path]}>
            <Routes>
              <Route
                path="*"
                element={
                  <>
                    {children}
                    <Location />
                  </>
                }
              />
            </Routes>
          </MemoryRouter>
        </QueryClientProvider>
      </TransportContext.Provider>
    );
  };
}

/** A promise with its settle functions, to hold a server answer back. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
