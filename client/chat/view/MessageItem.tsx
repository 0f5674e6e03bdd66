import { Wrench } from "lucide-react";
import { motion } from "motion/react";
import { memo } from "react";
import { defaultUrlTransform } from "react-markdown";
import type { ChatMessage, MessagePart } from "../engine/types";
import { ToolRenderer } from "../tools/ToolRenderer";
import { GuardedImage } from "../../core/ui/GuardedImage";
import { Markdown } from "./Markdown";
import { MessageReasoning } from "./MessageReasoning";
import { samePart, sameParts } from "./messageEquality";
import { PreviewAttachment } from "./PreviewAttachment";
import { AssistantAvatar } from "./assistantPieces";

export interface MessageItemProps {
  chatId: string;
  message: ChatMessage;
  /** True only for the last message while its answer streams. */
  isLoading: boolean;
  boxAddress: string;
  /** Slides in when drawn: messages that arrive while the chat is open, not the loaded history. */
  appear?: boolean;
}

interface PartViewProps {
  part: MessagePart;
  messageId: string;
  role: ChatMessage["role"];
  chatId: string;
  isLoading: boolean;
  boxAddress: string;
}

function PartViewImpl({ part, messageId, role, chatId, isLoading, boxAddress }: PartViewProps) {
  switch (part.type) {
    case "reasoning":
      return <MessageReasoning isLoading={isLoading} reasoning={part.reasoning} boxAddress={boxAddress} />;
    case "image": {
      const src = defaultUrlTransform(part.image);
      return src ? <GuardedImage src={src} boxAddress={boxAddress} alt="" className="max-h-[3000px] max-w-[300px] rounded-lg" /> : null;
    }
    case "text":
      return role === "user" ? (
        <div data-testid="message-content" className="rounded-xl bg-blue-600 px-3 py-2 text-white">
          <Markdown text={part.text} boxAddress={boxAddress} />
        </div>
      ) : (
        <div data-testid="message-content">
          <Markdown text={part.text} boxAddress={boxAddress} />
        </div>
      );
    case "tool-invocation": {
      const { toolInvocation } = part;
      return (
        <motion.div key={toolInvocation.state} initial={{ opacity: 0 }} animate={{ opacity: 1 }} transition={{ duration: 0.15 }}>
          <ToolRenderer toolInvocation={toolInvocation} messageId={messageId} chatId={chatId} />
        </motion.div>
      );
    }
    default:
      return null;
  }
}

// Inside a redrawn message, parts that did not change are not drawn again either.
const PartView = memo(
  PartViewImpl,
  (previous, next) =>
    previous.messageId === next.messageId &&
    previous.role === next.role &&
    previous.chatId === next.chatId &&
    previous.isLoading === next.isLoading &&
    previous.boxAddress === next.boxAddress &&
    samePart(previous.part, next.part),
);

function partKey(part: MessagePart, index: number): string {
  return part.type === "tool-invocation" ? `tool-${part.toolInvocation.toolCallId}` : `${part.type}-${index}`;
}

function hasToolCalls(message: ChatMessage): boolean {
  return (message.toolInvocations?.length ?? 0) > 0 || message.parts.some((part) => part.type === "tool-invocation");
}

function MessageItemView(props: MessageItemProps) {
  const { message } = props;
  const isUser = message.role === "user";
  const attachments = message.experimental_attachments ?? [];
  return (
    <div
      data-testid={`message-${message.role}`}
      data-role={message.role}
      className={`mx-auto w-full max-w-3xl px-4 ${props.appear ? "animate-message-enter" : ""}`}
    >
      <div className={`flex w-full gap-4 ${isUser ? "ml-auto max-w-2xl justify-end" : ""}`}>
        {!isUser && <AssistantAvatar icon={hasToolCalls(message) ? Wrench : undefined} />}
        <div className={`flex min-w-0 flex-col gap-4 ${isUser ? "items-end" : "w-full"}`}>
          {attachments.length > 0 && (
            <div className="flex flex-row justify-end gap-2">
              {attachments.map((attachment) => (
                <PreviewAttachment key={attachment.url} attachment={attachment} status="completed" />
              ))}
            </div>
          )}
          {message.parts.map((part, index) => (
            <PartView
              key={partKey(part, index)}
              part={part}
              messageId={message.id}
              role={message.role}
              chatId={props.chatId}
              isLoading={props.isLoading}
              boxAddress={props.boxAddress}
            />
          ))}
        </div>
      </div>
    </div>
  );
}

/** Redraws only when the loading flag, the id, the number of parts or one of the parts changes. */
export function sameMessageItem(previous: MessageItemProps, next: MessageItemProps): boolean {
  return (
    previous.isLoading === next.isLoading &&
    previous.appear === next.appear &&
    previous.message.id === next.message.id &&
    previous.chatId === next.chatId &&
    previous.boxAddress === next.boxAddress &&
    sameParts(previous.message.parts, next.message.parts)
  );
}

export const MessageItem = memo(MessageItemView, sameMessageItem);
