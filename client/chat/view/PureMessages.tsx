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

/** The conversation, scrolled to its newest content while the user stays at the bottom. */
export function PureMessages({ chatId, messages, status, boxAddress, topInset = 60 }: PureMessagesProps) {
  const { containerRef, isAtBottom, scrollToBottom } = useSmartScroll<HTMLDivElement>();
  const last = messages[messages.length - 1];
  const waiting = useDelayedFlag(status === "submitted" && last?.role === "user", WAITING_DELAY_MS);
  return (
    <div className="relative min-h-0 flex-1">
      <div
        ref={containerRef}
        data-testid="messages"
        className="flex h-full flex-col gap-6 overflow-y-auto"
        style={{ paddingTop: topInset }}
      >
        {messages.length === 0 && <Greeting />}
        {messages.map((message, index) => (
          // Keyed by position: the list only grows, and a streamed answer changes its id at every step.
          <MessageItem
            key={index}
            chatId={chatId}
            message={message}
            isLoading={status === "streaming" && index === messages.length - 1}
            boxAddress={boxAddress}
          />
        ))}
        {waiting && <ThinkingMessage />}
        <div className="min-h-6 shrink-0" />
      </div>
      <ScrollToBottomButton visible={!isAtBottom} onClick={scrollToBottom} />
    </div>
  );
}
