import { ChatEngine, type ChatEngineDependencies } from "./chatEngine";
import { withDerivedParts } from "./storedMessages";
import type { StoredMessage } from "./types";

/**
 * The run-wide home of chat engines, one per (chat endpoint, chat id). An
 * engine outlives the view that opened it, so reopening a chat shows the list
 * held in memory, including an answer that is still arriving.
 */
export class ChatStore {
  private readonly engines = new Map<string, ChatEngine>();

  constructor(private readonly deps: Omit<ChatEngineDependencies, "api">) {}

  /** The chat's engine; a new one starts from the loaded messages, with parts derived where missing. */
  attach(api: string, chatId: string, loaded: readonly StoredMessage[]): ChatEngine {
    const key = JSON.stringify([api, chatId]);
    let engine = this.engines.get(key);
    if (!engine) {
      engine = new ChatEngine(chatId, loaded.map(withDerivedParts), { ...this.deps, api });
      this.engines.set(key, engine);
    }
    return engine;
  }
}
