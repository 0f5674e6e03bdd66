import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { useActiveGeneration } from "../../core/generation/useActiveGeneration";
import { useDeepLink } from "../../core/session/useDeepLink";
import { authenticatedRequest } from "../../core/transport/authenticatedRequest";
import type { ChatMessageRecord } from "../../core/transport/catalogue";
import { useTRPCUtils } from "../../core/transport/hooks";
import { useTransport } from "../../core/transport/transportContext";
import { isStoredMessage, withDerivedParts } from "../engine/storedMessages";
import type { StoredMessage } from "../engine/types";
import { chatEndpoint, chatStore, setEngineWiring } from "./chatEngines";

/**
 * The chat's engine from the run-wide store, wired to the sign-in token, the
 * appliance address, the query cache and the active generation registry.
 */
export function useChatEngine(chatId: string, loaded: readonly StoredMessage[]) {
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const utils = useTRPCUtils();
  const transport = useTransport();
  const generation = useActiveGeneration();
  const latestGeneration = useRef(generation);

  useEffect(() => {
    latestGeneration.current = generation;
  }, [generation]);

  useEffect(() => {
    setEngineWiring({
      request: (url, init) => authenticatedRequest(url, { ...init, jwtToken: token }),
      // Past the cache: the stored conversation as the appliance holds it now.
      readStored: async (id) => (await transport.getClient().call("query", "chat.getMessage", id) as ChatMessageRecord[]).filter(isStoredMessage).map(withDerivedParts),
      onAnswerEnd: (id) => {
        void utils.invalidate("chat.getChat", id);
        void utils.invalidate("chat.getLast");
      },
      activeGeneration: {
        register: (id) => latestGeneration.current.setActiveGeneration(id, null),
        // An answer ending in the background must not clear another chat's registration.
        clear: (id) => {
          if (latestGeneration.current.activeChatId === id) latestGeneration.current.setActiveGeneration(null);
        },
      },
    });
  }, [token, utils, transport]);

  const engine = useMemo(() => chatStore.attach(chatEndpoint(boxAddress), chatId, loaded), [boxAddress, chatId, loaded]);
  const state = useSyncExternalStore(engine.subscribe, engine.getState);
  return { engine, state, boxAddress };
}
