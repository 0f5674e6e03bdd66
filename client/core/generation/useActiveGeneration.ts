import { createContext, useContext } from "react";
import type { Generations } from "./generations";

export type { ActiveGeneration } from "./generations";

export type ActiveGenerationState = Generations & {
  setActiveGeneration: (chatId: string | null, controller?: AbortController | null) => void;
  abortActiveGeneration: () => void;
  isGeneratingForChat: (chatId: string) => boolean;
};

/** Filled by the application's `ActiveGenerationProvider`. */
export const ActiveGenerationContext = createContext<ActiveGenerationState | null>(null);

export function useActiveGeneration(): ActiveGenerationState {
  const state = useContext(ActiveGenerationContext);
  if (!state) throw new Error("useActiveGeneration must be used within ActiveGenerationProvider");
  return state;
}
