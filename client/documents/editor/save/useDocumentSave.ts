// One save of a document: the cached record and recent list show it at once, are put back if
// the appliance refuses it, and are fetched again afterwards either way.
import { useCallback } from "react";
import type { DatedRecord } from "../../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../../core/transport/hooks";

const time = (record: DatedRecord) => new Date(record.updatedAt ?? record.createdAt).getTime();

export function touchRecent<T extends DatedRecord>(list: T[], documentId: string, now: Date): T[] {
  return list.map((entry) => (entry.id === documentId ? { ...entry, updatedAt: now } : entry)).sort((a, b) => time(b) - time(a));
}

export function useDocumentSave(documentId: string): (html: string) => Promise<void> {
  const utils = useTRPCUtils();
  const { mutateAsync } = useMutation("editor.update", { retry: false });
  return useCallback(
    async (html: string) => {
      const record = utils.getData("editor.get", documentId);
      const recent = utils.getData("editor.getLast");
      const now = new Date();
      utils.setData("editor.get", documentId, (previous) => previous && { ...previous, data: html, updatedAt: now });
      utils.setData("editor.getLast", undefined, (previous) => previous && touchRecent(previous, documentId, now));
      try {
        await mutateAsync({ id: documentId, data: html });
      } catch (error) {
        utils.setData("editor.get", documentId, record);
        utils.setData("editor.getLast", undefined, recent);
        throw error;
      } finally {
        void utils.invalidate("editor.get", documentId);
        void utils.invalidate("editor.getLast");
      }
    },
    [documentId, mutateAsync, utils],
  );
}
