/**
 * The socket whose "task_update" messages artifact cards follow. The chat screen provides it;
 * without a provider the cards show only the state saved on the appliance.
 */
import { createContext, useContext } from "react";
import type { TaskUpdateSource } from "../../knowledge/status/useDocumentAttachmentStatus";

const TaskUpdateSourceContext = createContext<TaskUpdateSource | null>(null);

export const TaskUpdateSourceProvider = TaskUpdateSourceContext.Provider;

export function useTaskUpdateSource(): TaskUpdateSource | null {
  return useContext(TaskUpdateSourceContext);
}
