import { memo, useState, type ReactNode } from "react";
import type { ChatMessage, ChatStatus } from "../engine/types";
import { MessageItem } from "./MessageItem";
import { ScrollToBottomButton } from "./ScrollToBottomButton";
import { useDelayedFlag } from "../../core/hooks/useDelayedFlag";
import { useSmartScroll } from "./useSmartScroll";
import { Greeting, ThinkingMessage } from "./assistantPieces";

export interface PureMessagesProps {
  chatId: string;
  messages: readonly ChatMessage[];
  status: ChatStatus;
  boxAddress: string;
  /** Room left at the top of the list for the header (and the context bar). */
  topInset?: number;
  /** Drawn under the last message, such as the row of a failed turn. */
  trailer?: ReactNode;
}

const WAITING_DELAY_MS = 1000;

/** Messages per block: an update redraws one block, not the whole list. */
const BLOCK_SIZE = 50;

interface MessageBlockProps {
  messages: readonly ChatMessage[];
  /** Position of the block's first message in the chat. */
  start: number;
  /** Position of the message whose answer streams, or -1. */
  loadingIndex: number;
  chatId: string;
  boxAddress: string;
  firstDrawn: number;
}

function MessageBlockView({ messages, start, loadingIndex, chatId, boxAddress, firstDrawn }: MessageBlockProps) {
  // Keyed by position: the list only grows, and a streamed answer changes its id at every step.
  return messages.map((message, offset) => {
    const index = start + offset;
    return (
      <MessageItem
        key={index}
        chatId={chatId}
        message={message}
        isLoading={index === loadingIndex}
        boxAddress={boxAddress}
        appear={index >= firstDrawn}
      />
    );
  });
}

const MessageBlock = memo(
  MessageBlockView,
  (previous, next) =>
    previous.start === next.start &&
    previous.loadingIndex === next.loadingIndex &&
    previous.chatId === next.chatId &&
    previous.boxAddress === next.boxAddress &&
    previous.firstDrawn === next.firstDrawn &&
    previous.messages.length === next.messages.length &&
    previous.messages.every((message, i) => message === next.messages[i]),
);

/** How many messages the chat had when it was first drawn; later ones slide in. */
function useFirstDrawnCount(chatId: string, count: number): number {
  const [first, setFirst] = useState({ chatId, count });
  if (first.chatId === chatId) return first.count;
  setFirst({ chatId, count });
  return count;
}

/** The conversation, scrolled to its newest content while the user stays at the bottom. */
export function PureMessages({ chatId, messages, status, boxAddress, topInset = 60, trailer }: PureMessagesProps) {
  const { containerRef, contentRef, isAtBottom, scrollToBottom } = useSmartScroll<HTMLDivElement, HTMLDivElement>();
  const last = messages.at(-1);
  const firstDrawn = useFirstDrawnCount(chatId, messages.length);
  const loadingIndex = status === "streaming" ? messages.length - 1 : -1;
  const blocks = [];
  for (let begin = 0; begin < messages.length; begin += BLOCK_SIZE) {
    blocks.push(
      <MessageBlock
        key={begin}
        messages={messages.slice(begin, begin + BLOCK_SIZE)}
        start={begin}
        loadingIndex={loadingIndex >= begin && loadingIndex < begin + BLOCK_SIZE ? loadingIndex : -1}
        chatId={chatId}
        boxAddress={boxAddress}
        firstDrawn={firstDrawn}
      />,
    );
  }
  const waiting = useDelayedFlag(status === "submitted" && last?.role === "user", WAITING_DELAY_MS);
  return (
    <div className="relative min-h-0 flex-1">
      <div ref={containerRef} data-testid="messages" className="h-full overflow-y-auto" style={{ paddingTop: topInset }}>
        <div ref={contentRef} className="space-y-6">
          {messages.length === 0 && <Greeting />}
          {blocks}
          {trailer}
          {waiting && <ThinkingMessage />}
          <div className="min-h-6 shrink-0" />
        </div>
      </div>
      <ScrollToBottomButton visible={!isAtBottom} onClick={scrollToBottom} />
    </div>
  );
}
