import { AnswerFolder } from "./answerFolder";
import { parseFrame } from "./frames";
import { readLines } from "./lineReader";
import type { ChatMessage, JSONValue, LanguageModelUsage } from "./types";

export { parseFrame, StreamProtocolError, type StreamFrame } from "./frames";
export { AnswerStreamError } from "./answerFolder";

export interface AnswerFinish {
  readonly message: ChatMessage;
  readonly finishReason: string;
  readonly usage: LanguageModelUsage;
}

export interface FoldAnswerOptions {
  /** The conversation's last message at send time; an assistant message is continued. */
  lastMessage?: ChatMessage;
  /** Called with each new snapshot and the side data received so far in this answer. */
  onUpdate: (message: ChatMessage, data: readonly JSONValue[]) => void;
  onFinish?: (finish: AnswerFinish) => void;
  createId?: () => string;
  now?: () => Date;
}

/**
 * Reads an answer stream and folds its frames into the assistant message,
 * publishing a snapshot after every frame that changes it. Rejects at the
 * first malformed frame, `error` frame or connection failure, after every
 * update folded before it has been published.
 */
export async function foldAnswerStream(
  body: ReadableStream<Uint8Array>,
  options: FoldAnswerOptions,
): Promise<ChatMessage> {
  const folder = new AnswerFolder(options);
  await readLines(body, (line) => {
    if (folder.apply(parseFrame(line))) options.onUpdate(folder.publish(), folder.sideData);
  });
  const message = folder.current();
  options.onFinish?.({ message, finishReason: folder.finishReason, usage: folder.usage });
  return message;
}
