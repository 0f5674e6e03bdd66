import { useCallback, useRef, useState } from "react";
import { accountUrl } from "../../core/config";
import { useDeepLink } from "../../core/session/useDeepLink";
import { authHeader } from "../../core/transport/auth";
import { toast } from "../../core/ui/toast";
import type { ChatEngine } from "../engine/chatEngine";
import { takeRetriedTurnFromDraft } from "./composerDraftStore";

/**
 * Sends the chat's failed turn again with a fresh authentication header; the copy of it given
 * back to the composer leaves. A second press while the first is under way does nothing.
 */
export function useFailedTurnRetry(engine: ChatEngine) {
  const { token } = useDeepLink();
  const [retrying, setRetrying] = useState(false);
  const running = useRef(false);
  const retry = useCallback(async () => {
    const turn = engine.getState().failedTurn;
    if (!turn || running.current) return;
    running.current = true;
    setRetrying(true);
    try {
      let headers: Record<string, string>;
      try {
        headers = await authHeader(token, { accountUrl });
      } catch (error) {
        console.error("Failed to obtain the authentication header:", error);
        toast.error("Authentication failed. Please try again.");
        return;
      }
      // Another turn may have been sent while the header was fetched.
      if (engine.getState().failedTurn !== turn) return;
      if (engine.retry(headers)) takeRetriedTurnFromDraft(engine.chatId, turn);
    } finally {
      running.current = false;
      setRetrying(false);
    }
  }, [engine, token]);
  return { retry, retrying };
}
