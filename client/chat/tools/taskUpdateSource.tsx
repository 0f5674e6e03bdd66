/**
 * The socket whose "task_update" messages artifact cards follow: the window's shared socket to
 * the current appliance, unless a provider above hands in another source.
 */
import { createContext, useContext, useMemo } from "react";
import { useBoxAddress } from "../../core/boxAddress/BoxAddressProvider";
import { getSocket, getSocketUrl } from "../../core/socket/socketRegistry";
import type { TaskUpdateSource } from "../../knowledge/status/useDocumentAttachmentStatus";

const TaskUpdateSourceContext = createContext<TaskUpdateSource | null>(null);

export const TaskUpdateSourceProvider = TaskUpdateSourceContext.Provider;

export function useTaskUpdateSource(): TaskUpdateSource | null {
  const injected = useContext(TaskUpdateSourceContext);
  const { boxAddress } = useBoxAddress();
  return useMemo(() => injected ?? (boxAddress ? getSocket(getSocketUrl(boxAddress)) : null), [injected, boxAddress]);
}
