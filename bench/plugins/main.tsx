// Renders the tools page over registries of `?items=N` cached entries and records React's commit
// time (profiling build) and every long task while run.mjs types a search in the registry tab.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { Profiler } from "react";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router";
import { BoxAddressContext } from "../../client/core/boxAddress/useBoxAddress";
import { PluginManager } from "../../client/plugins/page/PluginManager";
import { procedureKey } from "../../client/core/transport/hooks";
import { TransportContext, type Transport } from "../../client/core/transport/transportContext";
import { keystrokeRecorder } from "../keystrokeRecorder";
import "../view/view.css";

const count = Number(new URLSearchParams(location.search).get("items") ?? 20);
const topics = ["Calendar", "Notes", "Translate", "Weather", "Finance", "Maps", "Tickets", "Invoices", "Wiki", "Tasks"];
const kinds = ["Connector", "Toolkit", "Bridge", "Server"];

const queryClient = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
const transport: Transport = {
  queryClient,
  getClient: () => ({ boxAddress: "http://box.test", token: "t", call: () => new Promise(() => {}) }),
};
const seed = (path: string, value: unknown) => queryClient.setQueryData(procedureKey(path), value);
const registry = (prefix: string) =>
  Array.from({ length: count }, (_, i) => ({
    id: `${prefix}/${i}`,
    name: `${topics[i % topics.length]} ${kinds[(i * 7) % kinds.length]} ${i}`,
    description: `Strumento ${topics[(i * 3) % topics.length].toLowerCase()} numero ${i}`,
    author: "Bench",
    icon: "🧩",
    tags: ["a", "b", "c", "d"],
    downloads: i * 13,
    size: 500_000 + i * 10_000,
    featured: i % 9 === 0,
    configSchema: i % 2 ? {} : { API_KEY: { type: "password", required: true } },
  }));

seed("plugIn.getRegistryPlugins", registry("docker"));
seed("plugIn.getOurRegistryPlugins", registry("our"));
seed("plugIn.getMCPPlugins", []);
seed("user.getToolSettings", {});

const onRender = keystrokeRecorder();

createRoot(document.getElementById("root")!).render(
  <TransportContext.Provider value={transport}>
    <QueryClientProvider client={queryClient}>
      <BoxAddressContext.Provider value={{ boxAddress: "http://box.test", setBoxAddress: () => {} }}>
        <MemoryRouter>
          <Profiler id="plugins" onRender={onRender}>
            <PluginManager />
          </Profiler>
        </MemoryRouter>
      </BoxAddressContext.Provider>
    </QueryClientProvider>
  </TransportContext.Provider>,
);
