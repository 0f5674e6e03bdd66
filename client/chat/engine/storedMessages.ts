import type { ChatMessageRecord } from "../../core/transport/catalogue";
import type { ChatMessage, MessagePart, StoredMessage } from "./types";

/**
 * Whether a listed record is a message the conversation can show: a text id, a user or assistant
 * role, text content, and parts (when present) as a list. Anything else is left out of the chat.
 */
export function isStoredMessage(record: ChatMessageRecord): record is ChatMessageRecord & StoredMessage {
  return (
    typeof record.id === "string" &&
    (record.role === "user" || record.role === "assistant") &&
    typeof record.content === "string" &&
    (record.parts === undefined || Array.isArray(record.parts))
  );
}

/**
 * Gives a stored message its display parts when the appliance sent none:
 * tool calls first, then the reasoning, then the text.
 */
export function withDerivedParts(message: StoredMessage): ChatMessage {
  if (message.parts) return message as ChatMessage;
  const parts: MessagePart[] = [];
  for (const toolInvocation of message.toolInvocations ?? []) {
    parts.push({ type: "tool-invocation", toolInvocation });
  }
  if (message.reasoning) {
    parts.push({
      type: "reasoning",
      reasoning: message.reasoning,
      details: [{ type: "text", text: message.reasoning }],
    });
  }
  if (message.content) parts.push({ type: "text", text: message.content });
  return { ...message, parts };
}
