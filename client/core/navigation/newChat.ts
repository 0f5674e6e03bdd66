import type { TRPCUtils } from "../transport/hooks";

type CacheOps = Pick<TRPCUtils, "invalidate" | "reset" | "fetch">;

/**
 * Opens a fresh chat: drops the cached chat id and the cached chat contents, marks the recent
 * list stale, then asks for a new id and goes there. A failed or empty answer does nothing.
 */
export async function openNewChat(utils: CacheOps, push: (path: string) => void): Promise<void> {
  void utils.invalidate("chat.bson");
  void utils.reset("chat.getChat");
  void utils.reset("chat.getMessage");
  void utils.invalidate("chat.getLast");
  let id: string | undefined;
  try {
    id = await utils.fetch("chat.bson");
  } catch (error) {
    console.error("New chat error:", error);
    return;
  }
  if (id) push(`/inter/chat/${id}`);
}
