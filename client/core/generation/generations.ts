// The registry of chat answers being generated, as pure state transitions.

export type ActiveGeneration = { chatId: string; isGenerating: true; controller: AbortController | null };

export type Generations = {
  activeChatId: string | null;
  activeAbortController: AbortController | null;
  generationStates: ReadonlyMap<string, ActiveGeneration>;
};

export const emptyGenerations = (): Generations => ({ activeChatId: null, activeAbortController: null, generationStates: new Map() });

function without(states: ReadonlyMap<string, ActiveGeneration>, chatId: string | null): ReadonlyMap<string, ActiveGeneration> {
  if (chatId === null || !states.has(chatId)) return states;
  const next = new Map(states);
  next.delete(chatId);
  return next;
}

export function setActive(state: Generations, chatId: string | null, controller: AbortController | null): Generations {
  if (chatId === null) return { activeChatId: null, activeAbortController: null, generationStates: without(state.generationStates, state.activeChatId) };
  const generationStates = new Map(state.generationStates);
  generationStates.set(chatId, { chatId, isGenerating: true, controller });
  return { activeChatId: chatId, activeAbortController: controller, generationStates };
}

/** Forgets the active chat and its record (the caller cancels its handle). */
export function clearActive(state: Generations): Generations {
  if (state.activeChatId === null && state.activeAbortController === null) return state;
  return { activeChatId: null, activeAbortController: null, generationStates: without(state.generationStates, state.activeChatId) };
}

export function isGenerating(state: Generations, chatId: string): boolean {
  return state.generationStates.get(chatId)?.isGenerating === true;
}
