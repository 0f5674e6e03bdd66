import { authedProcedure, router } from "./core.ts";

const models = [
  { id: "standard", name: "Standard", desc: "Modello predefinito dell'appliance" },
  { id: "veloce", name: "Veloce", desc: "Risposte brevi e rapide" },
  { id: "preciso", name: "Preciso", desc: "Ragionamento più accurato" },
];

export const modelRouter = router({
  getEditor: authedProcedure.query(() => models),
  getViewer: authedProcedure.query(() => models),
});
