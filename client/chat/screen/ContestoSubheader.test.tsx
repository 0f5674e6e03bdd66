import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { ProcedureClient } from "../../core/transport/procedureClient";
import { TransportContext } from "../../core/transport/transportContext";
import { resetChatContextLists, useChatContextList } from "../composer/chatContextList";
import { ContestoSubheader } from "./ContestoSubheader";

afterEach(resetChatContextLists);

const collections = [
  { id: "v1", name: "Manuali" },
  { id: "v2", name: "Contratti", image: "/img/c.png" },
];

/** What the composer does for a new chat: puts collections into the shared list. */
function Seed({ ids }: { ids: string[] }) {
  const [, setList] = useChatContextList("c1", null);
  useEffect(() => setList(ids), [ids, setList]);
  return null;
}

function renderBar(recordIds: string[] | null, seed?: string[]) {
  const calls: { path: string; input: unknown }[] = [];
  let settle: () => void = () => {};
  const client = {
    call: async (_kind: string, path: string, input: unknown) => {
      calls.push({ path, input });
      if (path === "vector.getAll") return collections;
      return new Promise<unknown>((resolve) => (settle = () => resolve({ id: "c1" })));
    },
  } as unknown as ProcedureClient;
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(
    <TransportContext.Provider value={{ queryClient, getClient: () => client }}>
      <QueryClientProvider client={queryClient}>
        {seed && <Seed ids={seed} />}
        <ContestoSubheader chatId="c1" recordIds={recordIds} />
      </QueryClientProvider>
    </TransportContext.Provider>,
  );
  return { calls, settle: () => act(async () => settle()) };
}

const spinners = () => screen.queryAllByLabelText("Caricamento").length;

describe("context bar", () => {
  it("is absent without context and skips ids no collection has", async () => {
    renderBar([]);
    expect(screen.queryByText("Contesto")).toBeNull();
    cleanup();
    resetChatContextLists();
    renderBar(["gone", "v2"]);
    await screen.findByText("Contratti");
    expect(screen.getAllByRole("button").length).toBe(1);
  });

  it("removes an entry of an existing chat on the server and spins until the call settles", async () => {
    const { calls, settle } = renderBar(["v1", "v2"]);
    fireEvent.click(await screen.findByRole("button", { name: "Rimuovi Manuali" }));
    expect(screen.queryByText("Manuali")).toBeNull();
    await waitFor(() => expect(calls.at(-1)).toEqual({ path: "chat.setChat", input: { chatId: "c1", vectorId: ["v2"] } }));
    expect(spinners()).toBe(1);
    await settle();
    expect(spinners()).toBe(0);
  });

  it("removes an entry of a new chat locally and clears the spinners after 300 ms", async () => {
    const { calls } = renderBar(null, ["v1", "v2"]);
    fireEvent.click(await screen.findByRole("button", { name: "Rimuovi Contratti" }));
    expect(screen.queryByText("Contratti")).toBeNull();
    expect(spinners()).toBe(1);
    await waitFor(() => expect(spinners()).toBe(0), { timeout: 1000 });
    expect(calls.map((call) => call.path)).toEqual(["vector.getAll"]);
  });
});
