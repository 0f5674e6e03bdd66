import type { ChatMessage } from "./types";

/**
 * The stored conversation when it shows that the appliance took the last sent turn although its
 * answer never arrived: it holds more user turns of that text than the conversation did before the
 * send, and an answer after the last of them. Null when it does not.
 */
export function storedWithTurn(sent: readonly ChatMessage[], stored: readonly ChatMessage[]): readonly ChatMessage[] | null {
  const turn = sent.at(-1);
  if (turn?.role !== "user") return null;
  const sameTurn = (message: ChatMessage) => message.role === "user" && message.content === turn.content;
  if (stored.filter(sameTurn).length <= sent.slice(0, -1).filter(sameTurn).length) return null;
  const answered = stored.slice(stored.findLastIndex(sameTurn) + 1).some((message) => message.role === "assistant");
  return answered ? stored : null;
}
