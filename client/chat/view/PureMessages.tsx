import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";
import { useState, type ReactNode } from "react";
import type { ChatMessage, ChatStatus } from "../engine/types";
import { MessageItem } from "./MessageItem";
import { ScrollToBottomButton } from "./ScrollToBottomButton";
import { useDelayedFlag } from "../../core/hooks/useDelayedFlag";
import { useSmartScroll } from "./useSmartScroll";
import { useWideningOverscan } from "./useWideningOverscan";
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

/** First guess at a message's height; each drawn row is then measured. */
const ESTIMATED_ROW_PX = 160;
/**
 * Rows drawn beyond each edge of the window, so a selection or a quick scroll finds them there.
 * A chat opens with the rows on screen only; these follow, a few at a time, when the page is idle.
 */
const OVERSCAN = 10;
const OVERSCAN_STEP = 2;

const keepPosition = () => false;

/** The conversation, scrolled to its newest content while the user stays at the bottom. */
export function PureMessages(props: PureMessagesProps) {
  // Another chat starts a list of its own: its rows, their sizes, its place at the end.
  return <MessageList key={props.chatId} {...props} />;
}

function MessageList({ chatId, messages, status, boxAddress, topInset = 60, trailer }: PureMessagesProps) {
  const { containerRef, contentRef, isAtBottom, scrollToBottom } = useSmartScroll<HTMLDivElement, HTMLDivElement>();
  // Messages the chat had when it was first drawn stay still; later ones slide in.
  const [firstDrawn] = useState(messages.length);
  // The app is not built with the React Compiler, which is what this warning is about.
  // eslint-disable-next-line react-hooks/incompatible-library
  const rows = useVirtualizer({
    count: messages.length,
    getScrollElement: () => containerRef.current,
    estimateSize: () => ESTIMATED_ROW_PX,
    // Rows are keyed by position (the default): the list only grows, and a streamed answer changes its id at every step.
    overscan: useWideningOverscan(OVERSCAN, OVERSCAN_STEP),
    scrollMargin: topInset,
    // A chat opens at its end: draw the last rows first, not the first ones.
    initialOffset: () => messages.length * ESTIMATED_ROW_PX,
    // A list not laid out yet (or without layout at all) still draws a window's worth of rows.
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { ...rect, height: window.innerHeight })),
  });
  // A row resized while the list follows its end needs no correction of its own: following puts the end
  // back in view. The list's correction would start from the position of the last scroll event, which
  // following has moved since, and pull the list up off its end.
  rows.shouldAdjustScrollPositionOnItemSizeChange = isAtBottom ? keepPosition : undefined;
  const drawn = rows.getVirtualItems();
  // Rows out of the window are empty space above and below the drawn ones (offsets count from the scroller's top).
  const spaceAbove = (drawn[0]?.start ?? topInset) - topInset;
  const spaceBelow = rows.getTotalSize() - ((drawn.at(-1)?.end ?? topInset) - topInset);
  const last = messages.at(-1);
  const loadingIndex = status === "streaming" ? messages.length - 1 : -1;
  const waiting = useDelayedFlag(status === "submitted" && last?.role === "user", WAITING_DELAY_MS);
  return (
    <div className="relative min-h-0 flex-1">
      <div
        ref={containerRef}
        data-testid="messages"
        className="h-full overflow-y-auto"
        // The list keeps rows in place itself when one above the window changes size.
        style={{ paddingTop: topInset, overflowAnchor: "none" }}
      >
        <div ref={contentRef} className="space-y-6">
          {messages.length === 0 ? (
            <Greeting />
          ) : (
          <div role="list" style={{ paddingTop: spaceAbove, paddingBottom: spaceBelow }}>
            {drawn.map((row) => (
              <div
                key={row.key}
                ref={rows.measureElement}
                data-index={row.index}
                role="listitem"
                aria-posinset={row.index + 1}
                aria-setsize={messages.length}
                className={row.index > 0 ? "pt-6" : undefined}
              >
                <MessageItem
                  chatId={chatId}
                  message={messages[row.index]}
                  isLoading={row.index === loadingIndex}
                  boxAddress={boxAddress}
                  appear={row.index >= firstDrawn}
                />
              </div>
            ))}
          </div>
          )}
          {trailer}
          {waiting && <ThinkingMessage />}
          <div className="min-h-6 shrink-0" />
        </div>
      </div>
      <ScrollToBottomButton visible={!isAtBottom} onClick={scrollToBottom} />
    </div>
  );
}
