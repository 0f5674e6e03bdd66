import type { ChatEngineDependencies } from "../engine/chatEngine";
import { ChatStore } from "../engine/chatStore";
import { keepFailedTurnInDraft } from "../failedTurn/composerDraftStore";

/** What the engines need from the signed-in client; kept current by the open chat screen. */
export type EngineWiring = Required<Pick<ChatEngineDependencies, "request" | "readStored" | "onAnswerEnd" | "activeGeneration">>;

let wiring: EngineWiring | null = null;

export function setEngineWiring(next: EngineWiring): void {
  wiring = next;
}

/**
 * The run-wide chat engines. They outlive the chat screen (an answer keeps
 * arriving while the user is elsewhere), so they reach the request function,
 * the caches and the generation registry through the wiring of the latest
 * chat screen instead of holding the first screen's.
 */
export const chatStore = new ChatStore({
  request: (url, init) => {
    if (!wiring) return Promise.reject(new Error("No chat screen is open"));
    return wiring.request(url, init);
  },
  readStored: (chatId) => {
    if (!wiring) return Promise.reject(new Error("No chat screen is open"));
    return wiring.readStored(chatId);
  },
  onAnswerEnd: (chatId) => wiring?.onAnswerEnd(chatId),
  onTurnFailed: keepFailedTurnInDraft,
  activeGeneration: {
    register: (chatId) => wiring?.activeGeneration.register(chatId),
    clear: (chatId) => wiring?.activeGeneration.clear(chatId),
  },
});

export function chatEndpoint(boxAddress: string): string {
  return `${boxAddress}/api/ai/chat`;
}
