import { useCallback } from "react";
import { useNavigate } from "react-router";
import { useTRPCUtils } from "../../core/transport/hooks";

/** Opens a new chat: forgets the cached id and chat data, asks for a fresh id and goes there. */
export function useNewChat(): () => Promise<void> {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  return useCallback(async () => {
    try {
      await utils.reset("chat.bson");
      void utils.reset("chat.getChat");
      void utils.reset("chat.getMessage");
      void utils.invalidate("chat.getLast");
      const id = await utils.fetch("chat.bson");
      if (id) void navigate(`/inter/chat/${id}`);
    } catch (error) {
      console.error("New chat error:", error);
    }
  }, [utils, navigate]);
}
