// Saving, checking and synchronising a collection's settings. A failed save keeps every edit.
import { useCallback, useRef, useState } from "react";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { useIconSettingsSave } from "../upload/useIconSettingsSave";
import { fieldsOf, folderCheckMessage, ICON_FOLDER, isDirty, updateInput, type VectorFields } from "./vectorSettingsForm";

export { SAVE_FAILED, UPLOAD_FAILED } from "../upload/useIconSettingsSave";
export const SAVED = "Settings saved successfully";
export const SYNC_WITHOUT_FOLDER = "Errore nel sincronizzare la cartella";

export function useVectorSettings(record: CollectionRecord) {
  const utils = useTRPCUtils();
  const update = useMutation("vector.update");
  const checkFolder = useMutation("vector.checkfolder");
  const syncFolder = useMutation("vector.syncFolder");

  const [initial] = useState(() => fieldsOf(record));
  const send = useCallback((fields: VectorFields, iconKey: string | undefined) => update.mutateAsync(updateInput(record, fields, iconKey)), [record, update]);
  const onSaved = useCallback(() => {
    toast.success(SAVED);
    void utils.invalidate("vector.get", record.id);
    void utils.invalidate("vector.getAll");
  }, [record.id, utils]);
  const form = useIconSettingsSave({ initial, itemId: record.id, folder: ICON_FOLDER, send, onSaved, changed: (fields, saved) => isDirty(fields, saved, null), label: "vector settings" });
  const { fields, setFields } = form;
  const [folderMessage, setFolderMessage] = useState("");
  const syncBusy = useRef(false);
  const currentFolder = useRef(fields.folder);

  const edit = useCallback(
    (field: keyof VectorFields, value: string) => {
      setFields((previous) => ({ ...previous, [field]: value }));
      if (field === "folder") {
        currentFolder.current = value;
        setFolderMessage("");
      }
    },
    [setFields],
  );

  const check = useCallback(async () => {
    const path = fields.folder;
    if (!path || checkFolder.isPending) return;
    try {
      const answer = await checkFolder.mutateAsync(path);
      // The path was edited while the check ran: its answer no longer applies.
      if (currentFolder.current !== path) return;
      const { found, message } = folderCheckMessage(answer, path);
      if (found) toast.success("Folder found");
      setFolderMessage(message);
    } catch (error) {
      console.error("Check folder error:", error);
      toast.error("Could not check the folder");
    }
  }, [fields.folder, checkFolder]);

  const sync = useCallback(async () => {
    if (!fields.folder) {
      toast.error(SYNC_WITHOUT_FOLDER);
      return;
    }
    if (syncBusy.current) return;
    syncBusy.current = true;
    try {
      await syncFolder.mutateAsync({ folder: fields.folder, collection: record.id });
    } catch (error) {
      console.error("Sync folder error:", error);
      toast.error("Could not start the folder synchronisation");
    } finally {
      syncBusy.current = false;
    }
  }, [fields.folder, record.id, syncFolder]);

  return {
    fields,
    edit,
    icon: form.icon,
    setIcon: form.setIcon,
    dirty: form.dirty,
    saving: form.saving,
    saveFailed: form.saveFailed,
    save: form.save,
    checking: checkFolder.isPending,
    check,
    syncing: syncFolder.isPending,
    sync,
    folderMessage,
  };
}
