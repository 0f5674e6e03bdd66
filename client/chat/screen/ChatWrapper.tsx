import { useEffect, useMemo, useRef } from "react";
import { useParams } from "react-router";
import { useActiveGeneration } from "../../core/generation/useActiveGeneration";
import { ChatSkeleton } from "../../core/routing/skeletons/chat";
import { useQuery } from "../../core/transport/hooks";
import { ChatIndex } from "./ChatIndex";
import { LoadingScreen } from "./LoadingScreen";
import { newChatIdFor } from "./newChatId";

/**
 * Shows one chat and applies the move rule: arriving at a chat while the
 * registry names another one clears that registration (its answer keeps
 * arriving into its own engine).
 */
function ChatScreen({ chatId }: { chatId: string }) {
  const generation = useActiveGeneration();
  const latest = useRef(generation);
  useEffect(() => {
    latest.current = generation;
  }, [generation]);
  useEffect(() => {
    const { activeChatId, abortActiveGeneration } = latest.current;
    if (activeChatId !== null && activeChatId !== chatId) abortActiveGeneration();
  }, [chatId]);
  return <ChatIndex key={chatId} chatId={chatId} />;
}

/**
 * Route "/": a new chat under a fresh id, kept while the id stays cached; an unsent new chat of an
 * earlier start that still holds pending attachments comes back instead.
 */
function NewChatRoute() {
  const bson = useQuery("chat.bson", undefined, { refetchOnWindowFocus: false, refetchOnReconnect: false });
  const chatId = useMemo(() => (bson.data ? newChatIdFor(bson.data) : undefined), [bson.data]);
  if (bson.isPending) return <LoadingScreen />;
  if (!chatId) return <ChatSkeleton />;
  return <ChatScreen chatId={chatId} />;
}

export function ChatWrapper() {
  const { chatId } = useParams();
  return <div data-screen="ChatWrapper" className="h-full">{chatId ? <ChatScreen chatId={chatId} /> : <NewChatRoute />}</div>;
}
