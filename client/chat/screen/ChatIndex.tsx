import { ChatSkeleton, ExistingChatSkeleton } from "../../core/routing/skeletons/chat";
import { useQuery } from "../../core/transport/hooks";
import { isStoredMessage } from "../engine/storedMessages";
import { ChatComponent } from "./ChatComponent";

/** Loads one chat's messages and record, then shows the conversation. */
export function ChatIndex({ chatId }: { chatId: string }) {
  const messages = useQuery("chat.getMessage", chatId);
  const chat = useQuery("chat.getChat", chatId);
  if (messages.isPending || chat.isPending) {
    return messages.data && messages.data.length > 0 ? <ExistingChatSkeleton /> : <ChatSkeleton />;
  }
  const loaded = (messages.data ?? []).filter(isStoredMessage);
  return <ChatComponent chatId={chatId} record={chat.data ?? null} loaded={loaded} />;
}
