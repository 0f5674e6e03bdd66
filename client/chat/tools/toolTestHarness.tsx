// Test harness: renders a tool call with a scripted appliance and a router. Test files mock the
// box address and the appliance socket (fakeSocket) themselves.
import { QueryClient } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { QueryClientProvider } from "@tanstack/react-query";
import { TransportContext, type Transport } from "../../core/transport/transportContext";
import type { ProcedureClient } from "../../core/transport/procedureClient";
import type { ToolInvocation } from "../engine/types";
import { ToolRenderer } from "./ToolRenderer";

export type Procedures = Record<string, (input: unknown) => unknown>;

export interface Call {
  path: string;
  input: unknown;
}

/** A socket stand-in: tests push "task_update" payloads with emit. */
export function fakeSocket() {
  const listeners = new Set<(payload: unknown) => void>();
  return {
    on: (_event: "task_update", listener: (payload: unknown) => void) => listeners.add(listener),
    off: (_event: "task_update", listener: (payload: unknown) => void) => listeners.delete(listener),
    emit: (payload: unknown) => listeners.forEach((listener) => listener(payload)),
    listenerCount: () => listeners.size,
  };
}

function Where() {
  return <div data-testid="location">{useLocation().pathname}</div>;
}

export function renderTool(invocation: ToolInvocation, procedures: Procedures = {}) {
  const calls: Call[] = [];
  const client = {
    call: async (_kind: string, path: string, input: unknown) => {
      calls.push({ path, input });
      const answer = procedures[path];
      if (!answer) throw new Error(`no answer for ${path}`);
      return answer(input);
    },
  } as unknown as ProcedureClient;
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const transport: Transport = { queryClient, getClient: () => client };
  const wrap = (node: ReactNode) => (
    <TransportContext.Provider value={transport}>
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={["/inter/chat/chat-1"]}>
          <Routes>
            <Route path="*" element={<>{node}<Where /></>} />
          </Routes>
        </MemoryRouter>
      </QueryClientProvider>
    </TransportContext.Provider>
  );
  const view = render(wrap(<ToolRenderer toolInvocation={invocation} messageId="m-1" chatId="chat-1" />));
  return {
    ...view,
    calls,
    queryClient,
    rerenderWith: (next: ToolInvocation) => view.rerender(wrap(<ToolRenderer toolInvocation={next} messageId="m-1" chatId="chat-1" />)),
  };
}
