import { ChatEngine, type ChatEngineDependencies } from "./chatEngine";
import { withDerivedParts } from "./storedMessages";
import type { StoredMessage } from "./types";

/** Idle engines kept for quick reopening; older idle ones are dropped and rebuilt from the loaded list. */
const KEPT_IDLE = 8;

/**
 * The run-wide home of chat engines, one per (chat endpoint, chat id). An
 * engine outlives the view that opened it, so reopening a chat shows the list
 * held in memory, including an answer that is still arriving. Only the most
 * recently opened idle engines stay, so a day of chats does not pile up.
 */
export class ChatStore {
  private readonly engines = new Map<string, ChatEngine>();

  constructor(private readonly deps: Omit<ChatEngineDependencies, "api">) {}

  /** The chat's engine; a new one starts from the loaded messages, with parts derived where missing. */
  attach(api: string, chatId: string, loaded: readonly StoredMessage[]): ChatEngine {
    const key = JSON.stringify([api, chatId]);
    let engine = this.engines.get(key);
    if (engine) this.engines.delete(key);
    else engine = new ChatEngine(chatId, loaded.map(withDerivedParts), { ...this.deps, api });
    this.dropOldIdle();
    this.engines.set(key, engine);
    return engine;
  }

  private dropOldIdle(): void {
    const idle = [...this.engines].filter(([, engine]) => engine.idle);
    for (const [key] of idle.slice(0, Math.max(0, idle.length - KEPT_IDLE))) this.engines.delete(key);
  }
}
