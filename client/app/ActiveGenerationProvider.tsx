import { useMemo, useRef, useState, type ReactNode } from "react";
import { clearActive, emptyGenerations, isGenerating, setActive, type Generations } from "../core/generation/generations";
import { ActiveGenerationContext, type ActiveGenerationState } from "../core/generation/useActiveGeneration";

/** Which chat's answer is being generated, with the handle that cancels it. */
export function ActiveGenerationProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<Generations>(emptyGenerations);
  // Calls made in one turn see each other's changes before React renders them.
  const latest = useRef(state);
  const value = useMemo<ActiveGenerationState>(() => {
    const update = (next: Generations) => {
      latest.current = next;
      setState(next);
    };
    return {
      ...state,
      setActiveGeneration: (chatId, controller) => update(setActive(latest.current, chatId, controller ?? null)),
      abortActiveGeneration: () => {
        const { activeChatId, activeAbortController } = latest.current;
        if (activeAbortController) {
          console.log(`Aborting generation for chat ${activeChatId}`);
          activeAbortController.abort();
        }
        update(clearActive(latest.current));
      },
      isGeneratingForChat: (chatId) => isGenerating(latest.current, chatId),
    };
  }, [state]);
  return <ActiveGenerationContext.Provider value={value}>{children}</ActiveGenerationContext.Provider>;
}
