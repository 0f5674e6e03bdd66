import { authedProcedure, router } from "./core.ts";

const models = [
  { id: "standard", name: "Standard", description: "Modello predefinito dell'appliance" },
  { id: "veloce", name: "Veloce", description: "Risposte brevi e rapide" },
  { id: "preciso", name: "Preciso", description: "Ragionamento più accurato" },
];

export const modelRouter = router({
  getEditor: authedProcedure.query(() => models),
  getViewer: authedProcedure.query(() => models),
});
