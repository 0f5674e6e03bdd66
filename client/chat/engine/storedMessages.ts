import type { ChatMessage, MessagePart, StoredMessage } from "./types";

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
