import { createClientId } from "./clientId";
import { foldAnswerStream } from "./stream";
import { storedWithTurn } from "./takenTurn";
import type { Attachment, ChatMessage, ChatStatus, EnabledTools, JSONValue } from "./types";

/** A fetch-like function that adds the authentication of procedure calls to the request. */
export type ChatRequest = (url: string, init: RequestInit) => Promise<Response>;

export interface ChatEngineDependencies {
  /** The chat endpoint: the appliance address followed by "/api/ai/chat". */
  readonly api: string;
  readonly request: ChatRequest;
  /** Called after each completed answer: refreshes the chat record and the recent chats. */
  readonly onAnswerEnd?: (chatId: string) => void;
  /**
   * Reads the chat's stored conversation afresh. A turn whose request got no answer at all is
   * looked for there before it counts as failed: the appliance may have taken it and answered.
   */
  readonly readStored?: (chatId: string) => Promise<readonly ChatMessage[]>;
  /** Called when a turn fails, after the engine has gone to "error". */
  readonly onTurnFailed?: (chatId: string, turn: FailedTurn) => void;
  /** The active generation registry: a chat is registered while its answer runs. */
  readonly activeGeneration?: { register(chatId: string): void; clear(chatId: string): void };
  readonly createId?: () => string;
  readonly now?: () => Date;
}

/** What the composer hands over with a turn, besides the text and attachments. */
export interface TurnExtras {
  readonly user?: string;
  readonly boxAddress: string;
  readonly enabledTools: EnabledTools;
  readonly vector: readonly string[];
  readonly chatVectors: readonly string[];
  /** Extra headers for this request, e.g. an authentication header computed for this send. */
  readonly headers?: Readonly<Record<string, string>>;
}

/** Where a turn failed: the appliance was not reached, it refused the turn, or its answer broke off. */
export type FailureStage = "unreachable" | "refused" | "answer";

/** A turn whose request failed: everything needed to send it again, and how far it got. */
export interface FailedTurn {
  readonly text: string;
  readonly attachments: readonly Attachment[];
  readonly extras: Omit<TurnExtras, "headers">;
  readonly stage: FailureStage;
  /** True once any part of the answer had arrived. */
  readonly answered: boolean;
}

export interface ChatEngineState {
  readonly messages: readonly ChatMessage[];
  readonly status: ChatStatus;
  readonly error: Error | undefined;
  /** The turn behind the current error; none otherwise. */
  readonly failedTurn?: FailedTurn;
  /** Side data received in answers; kept per chat, never sent back. */
  readonly data: readonly JSONValue[];
}

const EMPTY_BODY = "The response body is empty.";

// The authentication of a send is computed anew for each one: a retry brings its own.
function withoutHeaders(extras: TurnExtras): FailedTurn["extras"] {
  const kept: { -readonly [K in keyof TurnExtras]?: TurnExtras[K] } = { ...extras };
  delete kept.headers;
  return kept as FailedTurn["extras"];
}

/**
 * One chat's conversation: its message list, status and error, and at most one
 * request at a time. A send while an answer is still running is refused (it
 * returns false): the running answer is never mixed with a second stream, and
 * the composer keeps the text for when the chat is ready again. A failed turn
 * is never sent again by itself; `retry` sends it again on request.
 */
export class ChatEngine {
  private state: ChatEngineState;
  private readonly listeners = new Set<() => void>();
  private running: { controller: AbortController } | null = null;

  constructor(
    readonly chatId: string,
    initialMessages: readonly ChatMessage[],
    private readonly deps: ChatEngineDependencies,
  ) {
    this.state = { messages: initialMessages, status: "ready", error: undefined, data: [] };
  }

  /** The current state; the same object until something changes. */
  getState = (): ChatEngineState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  get busy(): boolean {
    return this.running !== null;
  }

  /** Nothing depends on this engine staying in memory: no view, no running answer, no failed turn to retry. */
  get idle(): boolean {
    return this.running === null && this.listeners.size === 0 && this.state.failedTurn === undefined;
  }

  /** Sends a user turn. Returns false when nothing was sent: empty text, or an answer still running. */
  send(text: string, attachments: readonly Attachment[], extras: TurnExtras): boolean {
    if (text === "" || this.running) return false;
    const userMessage: ChatMessage = {
      id: (this.deps.createId ?? createClientId)(),
      createdAt: (this.deps.now ?? (() => new Date()))(),
      role: "user",
      content: text,
      ...(attachments.length > 0 ? { experimental_attachments: attachments } : {}),
      parts: [{ type: "text", text }],
    };
    const sent = [...this.state.messages, userMessage];
    const running = { controller: new AbortController() };
    this.running = running;
    this.update({ messages: sent, status: "submitted", error: undefined, failedTurn: undefined });
    this.deps.activeGeneration?.register(this.chatId);
    void this.run(running, sent, { text, attachments, extras });
    return true;
  }

  /**
   * Sends the failed turn again (same text, attachments and context, with the given
   * authentication headers) in place of the failed one and any partial answer to it.
   * Returns false when the last turn did not fail.
   */
  retry(headers?: Readonly<Record<string, string>>): boolean {
    const { failedTurn, status, messages } = this.state;
    if (!failedTurn || status !== "error" || this.running) return false;
    const userIndex = messages.findLastIndex((message) => message.role === "user");
    if (userIndex < 0) return false;
    this.state = { ...this.state, messages: messages.slice(0, userIndex) };
    return this.send(failedTurn.text, failedTurn.attachments, { ...failedTurn.extras, ...(headers ? { headers } : {}) });
  }

  /** Stops the running answer; what arrived stays, and no error is recorded. */
  stop(): void {
    if (!this.running) return;
    const { controller } = this.running;
    this.finish("ready", undefined);
    controller.abort();
  }

  private async run(
    running: { controller: AbortController },
    sent: ChatMessage[],
    turn: { text: string; attachments: readonly Attachment[]; extras: TurnExtras },
  ) {
    const { extras } = turn;
    const isCurrent = () => this.running === running;
    let stage: FailureStage = "unreachable";
    let answered = false;
    const last = sent[sent.length - 1];
    const before = last.role === "assistant" ? sent.slice(0, -1) : sent;
    const dataBefore = this.state.data;
    let dataShown: readonly JSONValue[] = [];
    const show = (message: ChatMessage, data: readonly JSONValue[]) => {
      if (!isCurrent()) return;
      const dataChanged = data !== dataShown && data.length > 0;
      dataShown = data;
      answered = true;
      this.update({
        messages: [...before, message],
        ...(dataChanged ? { data: [...dataBefore, ...data] } : {}),
        status: "streaming",
      });
    };
    try {
      const response = await this.deps.request(this.deps.api, {
        method: "POST",
        headers: { "Content-Type": "application/json", ...extras.headers },
        body: JSON.stringify({
          id: this.chatId,
          messages: sent,
          user: extras.user,
          boxAddress: extras.boxAddress,
          enabledTools: extras.enabledTools,
          vector: extras.vector,
          chatVectors: extras.chatVectors,
        }),
        signal: running.controller.signal,
      });
      stage = "refused";
      if (!response.ok) throw new Error(await response.text());
      if (!response.body) throw new Error(EMPTY_BODY);
      stage = "answer";
      let published: ChatMessage | undefined;
      const final = await foldAnswerStream(response.body, {
        lastMessage: last,
        createId: this.deps.createId,
        now: this.deps.now,
        onUpdate: (message, data) => {
          published = message;
          show(message, data);
        },
      });
      if (published && final !== published && isCurrent()) this.update({ messages: [...before, final] });
      if (!isCurrent()) return;
      this.finish("ready", undefined);
      this.deps.onAnswerEnd?.(this.chatId);
    } catch (error) {
      if (stage === "unreachable" && (await this.foundStored(sent, isCurrent))) return;
      if (!isCurrent()) return;
      const failedTurn: FailedTurn = { text: turn.text, attachments: turn.attachments, extras: withoutHeaders(extras), stage, answered };
      this.finish("error", error instanceof Error ? error : new Error(String(error)), failedTurn);
      this.deps.onTurnFailed?.(this.chatId, failedTurn);
    }
  }

  /** Shows the stored conversation and ends the turn as answered when it holds the sent turn. */
  private async foundStored(sent: readonly ChatMessage[], isCurrent: () => boolean): Promise<boolean> {
    if (!this.deps.readStored) return false;
    const stored = await this.deps.readStored(this.chatId).then(
      (messages) => storedWithTurn(sent, messages),
      () => null,
    );
    if (!stored || !isCurrent()) return false;
    this.update({ messages: stored });
    this.finish("ready", undefined);
    this.deps.onAnswerEnd?.(this.chatId);
    return true;
  }

  private finish(status: "ready" | "error", error: Error | undefined, failedTurn?: FailedTurn) {
    this.running = null;
    this.update({ status, error, failedTurn });
    this.deps.activeGeneration?.clear(this.chatId);
  }

  private update(change: Partial<ChatEngineState>) {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }
}
