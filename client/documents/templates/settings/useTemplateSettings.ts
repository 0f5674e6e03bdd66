// Saving and deleting a template's settings. A failed save keeps every edit; a failed deletion
// leaves the template where it was.
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { DocTemplateRecord } from "../../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../../core/transport/hooks";
import { toast } from "../../../core/ui/toast";
import { useStorageUpload } from "../../../knowledge/upload/useStorageUpload";
import { TEMPLATE_ICON_FOLDER, templateDirty, templateFieldsOf, templateUpdateInput, type TemplateFields } from "./templateSettingsForm";

export const UPLOAD_FAILED = "Errore nel caricamento del file";
export const SAVE_FAILED = "Failed to save settings";
export const DELETE_FAILED = "Failed to delete the document template";

export function useTemplateSettings(record: DocTemplateRecord) {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const { upload } = useStorageUpload();
  const update = useMutation("docTemplate.update");
  const remove = useMutation("docTemplate.delete");
  const [fields, setFields] = useState<TemplateFields>(() => templateFieldsOf(record));
  const [saved, setSaved] = useState<TemplateFields>(() => templateFieldsOf(record));
  const [icon, setIcon] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const busy = useRef(false);

  const edit = useCallback((field: keyof TemplateFields, value: string) => setFields((previous) => ({ ...previous, [field]: value })), []);

  const save = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setSaving(true);
    const sent = fields;
    const sentIcon = icon;
    try {
      const iconKey = sentIcon ? (await upload(sentIcon, record.id, TEMPLATE_ICON_FOLDER))?.key : undefined;
      if (sentIcon && !iconKey) {
        setSaveFailed(true);
        toast.error(UPLOAD_FAILED);
        return;
      }
      await update.mutateAsync(templateUpdateInput(record, sent, iconKey));
      setSaved(sent);
      setIcon((current) => (current === sentIcon ? null : current));
      setSaveFailed(false);
      void utils.invalidate("docTemplate.get", record.id);
      void utils.invalidate("docTemplate.getAll");
    } catch (error) {
      console.error("Save document template settings error:", error);
      setSaveFailed(true);
      toast.error(SAVE_FAILED);
    } finally {
      busy.current = false;
      setSaving(false);
    }
  }, [fields, icon, record, upload, update, utils]);

  const destroy = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setDeleting(true);
    try {
      await remove.mutateAsync(record.id);
      void utils.invalidate("docTemplate.getAll");
      void navigate("/dc");
    } catch (error) {
      console.error("Delete document template error:", error);
      toast.error(DELETE_FAILED);
    } finally {
      busy.current = false;
      setDeleting(false);
    }
  }, [navigate, record.id, remove, utils]);

  return { fields, edit, icon, setIcon, dirty: templateDirty(fields, saved, icon), saving, saveFailed, save, deleting, destroy };
}
