import { useMemo, useState } from "react";
import type { ChatMessage, ChatStatus } from "../engine/types";
import { MessageItem } from "./MessageItem";
import { ScrollToBottomButton } from "./ScrollToBottomButton";
import { useDelayedFlag } from "./useDelayedFlag";
import { useSmartScroll } from "./useSmartScroll";
import { Greeting, ThinkingMessage } from "./waitingTexts";

export interface PureMessagesProps {
  chatId: string;
  messages: readonly ChatMessage[];
  status: ChatStatus;
  boxAddress: string;
  /** Room left at the top of the list for the header (and the context bar). */
  topInset?: number;
}

const WAITING_DELAY_MS = 1000;

/**
 * The same list object for as long as the items stay the same objects: every
 * streamed update brings a new list whose earlier messages are unchanged.
 */
function useStableList<T>(list: readonly T[]): readonly T[] {
  const [stable, setStable] = useState(list);
  if (stable === list) return stable;
  if (stable.length === list.length && stable.every((item, i) => item === list[i])) return stable;
  setStable(list);
  return list;
}

/** How many messages the chat had when it was first drawn; later ones slide in. */
function useFirstDrawnCount(chatId: string, count: number): number {
  const [first, setFirst] = useState({ chatId, count });
  if (first.chatId === chatId) return first.count;
  setFirst({ chatId, count });
  return count;
}

/** The conversation, scrolled to its newest content while the user stays at the bottom. */
export function PureMessages({ chatId, messages, status, boxAddress, topInset = 60 }: PureMessagesProps) {
  const { containerRef, contentRef, isAtBottom, scrollToBottom } = useSmartScroll<HTMLDivElement, HTMLDivElement>();
  const last = messages.at(-1);
  const history = useStableList(useMemo(() => messages.slice(0, -1), [messages]));
  const firstDrawn = useFirstDrawnCount(chatId, messages.length);
  // Keyed by position: the list only grows, and a streamed answer changes its id at every step.
  // Earlier messages keep their elements, so an update of the answer touches nothing else.
  const historyItems = useMemo(
    () =>
      history.map((message, index) => (
        <MessageItem key={index} chatId={chatId} message={message} isLoading={false} boxAddress={boxAddress} appear={index >= firstDrawn} />
      )),
    [history, chatId, boxAddress, firstDrawn],
  );
  const lastItem = (message: ChatMessage) => (
    <MessageItem
      key={history.length}
      chatId={chatId}
      message={message}
      isLoading={status === "streaming"}
      boxAddress={boxAddress}
      appear={history.length >= firstDrawn}
    />
  );
  const waiting = useDelayedFlag(status === "submitted" && last?.role === "user", WAITING_DELAY_MS);
  return (
    <div className="relative min-h-0 flex-1">
      <div ref={containerRef} data-testid="messages" className="h-full overflow-y-auto" style={{ paddingTop: topInset }}>
        <div ref={contentRef} className="space-y-6">
          {messages.length === 0 && <Greeting />}
          {last ? [...historyItems, lastItem(last)] : historyItems}
          {waiting && <ThinkingMessage />}
          <div className="min-h-6 shrink-0" />
        </div>
      </div>
      <ScrollToBottomButton visible={!isAtBottom} onClick={scrollToBottom} />
    </div>
  );
}
