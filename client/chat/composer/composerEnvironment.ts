// What the composer takes from the running app: where the appliance is, who is signed in, the
// socket its status records arrive on, and how requests are authenticated.
import { useMemo } from "react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { accountUrl } from "../../core/config";
import { useDeepLink } from "../../core/session/useDeepLink";
import { useContextSession } from "../../core/session/useContextSession";
import { authHeader } from "../../core/transport/auth";
import { authenticatedRequest } from "../../core/transport/authenticatedRequest";
import type { TaskUpdateSource } from "../../knowledge/status/useDocumentAttachmentStatus";
import type { AuthenticatedRequest } from "../../knowledge/upload/uploadOutcome";
import { useApplianceSocket } from "../../core/socket/useApplianceSocket";
import type { ConnectionEvents } from "./useProcessingRefresh";

export interface ComposerEnvironment {
  readonly boxAddress: string;
  readonly token: string | null;
  readonly userId: string | undefined;
  readonly socket: (TaskUpdateSource & ConnectionEvents) | null;
  readonly request: AuthenticatedRequest;
  /** The authentication header of one send, computed anew each time. */
  readonly authHeader: () => Promise<Record<string, string>>;
}

export function useAppComposerEnvironment(): ComposerEnvironment {
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const { session } = useContextSession();
  const socket = useApplianceSocket();
  const userId = session?.user.id;
  return useMemo(
    () => ({
      boxAddress,
      token,
      userId,
      socket,
      request: authenticatedRequest,
      authHeader: () => authHeader(token, { accountUrl }),
    }),
    [boxAddress, token, userId, socket],
  );
}
