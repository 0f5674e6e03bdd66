import { ChatSkeleton, ExistingChatSkeleton } from "../../core/routing/skeletons/chat";
import { useQuery } from "../../core/transport/hooks";
import type { ChatRecord, StoredMessage } from "../engine/types";
import { ChatComponent } from "./ChatComponent";

/** Loads one chat's messages and record, then shows the conversation. */
export function ChatIndex({ chatId }: { chatId: string }) {
  const messages = useQuery("chat.getMessage", chatId);
  const chat = useQuery("chat.getChat", chatId);
  if (messages.isPending || chat.isPending) {
    return messages.data && messages.data.length > 0 ? <ExistingChatSkeleton /> : <ChatSkeleton />;
  }
  // The catalogue keeps records open; the chat screens read them as the conversation model's.
  const record = (chat.data ?? null) as ChatRecord | null;
  const loaded = (messages.data ?? []) as unknown as StoredMessage[];
  return <ChatComponent chatId={chatId} record={record} loaded={loaded} />;
}
