// Renders the interactions list or the Dynamic Context lists over `?items=N` cached entries and
// records React's commit time (profiling build) and every long task while run.mjs types a search.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { Profiler } from "react";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router";
import { CreateContext } from "../../client/chat/dc/CreateContext";
import { InteractionLIst } from "../../client/chat/inter/InteractionLIst";
import { procedureKey } from "../../client/core/transport/hooks";
import { TransportContext, type Transport } from "../../client/core/transport/transportContext";
import { keystrokeRecorder } from "../keystrokeRecorder";
import "../view/view.css";

const params = new URLSearchParams(location.search);
const count = Number(params.get("items") ?? 50);
const screen = params.get("screen") ?? "inter";
const topics = ["progetto", "riunione", "contratto", "relazione", "offerta", "manuale", "bilancio", "cliente"];

const queryClient = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
const transport: Transport = {
  queryClient,
  getClient: () => ({ boxAddress: "http://box.test", token: "t", call: () => new Promise(() => {}) }),
};
const seed = (path: string, value: unknown) => queryClient.setQueryData(procedureKey(path), value);
const name = (i: number) => `${topics[i % topics.length]} ${i} ${topics[(i * 7) % topics.length]}`;

seed(
  "interaction.getAll",
  Array.from({ length: count }, (_, i) => ({
    id: `i${i}`,
    name: name(i),
    type: i % 3 === 0 ? "editor" : "chat",
    link: `/inter/chat/i${i}`,
    loved: i % 10 === 0,
  })),
);
seed("vector.getAll", Array.from({ length: count }, (_, i) => ({ id: `v${i}`, name: name(i), desc: `Raccolta ${name(i + 3)}` })));
seed("docTemplate.getAll", Array.from({ length: count }, (_, i) => ({ id: `t${i}`, name: name(i + 1), desc: `Modello ${name(i + 5)}` })));
seed("model.getEditor", []);

const onRender = keystrokeRecorder();

createRoot(document.getElementById("root")!).render(
  <TransportContext.Provider value={transport}>
    <QueryClientProvider client={queryClient}>
      <MemoryRouter>
        <div style={{ height: "100%" }}>
          <Profiler id="list" onRender={onRender}>
            {screen === "inter" ? <InteractionLIst /> : <CreateContext />}
          </Profiler>
        </div>
      </MemoryRouter>
    </QueryClientProvider>
  </TransportContext.Provider>,
);
