// Saving, checking and synchronising a collection's settings. A failed save keeps every edit.
import { useCallback, useRef, useState } from "react";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { useStorageUpload } from "../upload/useStorageUpload";
import { fieldsOf, folderCheckMessage, ICON_FOLDER, isDirty, updateInput, type VectorFields } from "./vectorSettingsForm";

export const UPLOAD_FAILED = "Errore nel caricamento del file";
export const SAVED = "Settings saved successfully";
export const SAVE_FAILED = "Failed to save settings";
export const SYNC_WITHOUT_FOLDER = "Errore nel sincronizzare la cartella";

export function useVectorSettings(record: CollectionRecord) {
  const utils = useTRPCUtils();
  const { upload } = useStorageUpload();
  const update = useMutation("vector.update");
  const checkFolder = useMutation("vector.checkfolder");
  const syncFolder = useMutation("vector.syncFolder");

  const [fields, setFields] = useState<VectorFields>(() => fieldsOf(record));
  const [saved, setSaved] = useState<VectorFields>(() => fieldsOf(record));
  const [icon, setIcon] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  const [folderMessage, setFolderMessage] = useState("");
  const busy = useRef(false);
  const syncBusy = useRef(false);
  const currentFolder = useRef(fields.folder);

  const edit = useCallback((field: keyof VectorFields, value: string) => {
    setFields((previous) => ({ ...previous, [field]: value }));
    if (field === "folder") {
      currentFolder.current = value;
      setFolderMessage("");
    }
  }, []);

  const save = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setSaving(true);
    const sent = fields;
    const sentIcon = icon;
    try {
      let iconKey: string | undefined;
      if (sentIcon) {
        iconKey = (await upload(sentIcon, record.id, ICON_FOLDER))?.key;
        if (!iconKey) {
          setSaveFailed(true);
          toast.error(UPLOAD_FAILED);
          return;
        }
      }
      await update.mutateAsync(updateInput(record, sent, iconKey));
      setSaved(sent);
      // A file chosen while the save ran is still waiting for the next one.
      setIcon((current) => (current === sentIcon ? null : current));
      setSaveFailed(false);
      toast.success(SAVED);
      void utils.invalidate("vector.get", record.id);
      void utils.invalidate("vector.getAll");
    } catch (error) {
      console.error("Save vector settings error:", error);
      setSaveFailed(true);
      toast.error(SAVE_FAILED);
    } finally {
      busy.current = false;
      setSaving(false);
    }
  }, [fields, icon, record, upload, update, utils]);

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
    icon,
    setIcon,
    dirty: isDirty(fields, saved, icon),
    saving,
    saveFailed,
    save,
    checking: checkFolder.isPending,
    check,
    syncing: syncFolder.isPending,
    sync,
    folderMessage,
  };
}
