// Saving and deleting a template's settings. A failed save keeps every edit; a failed deletion
// leaves the template where it was.
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { DocTemplateRecord } from "../../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../../core/transport/hooks";
import { useLostAnswer } from "../../../core/transport/lostAnswer";
import { toast } from "../../../core/ui/toast";
import { useIconSettingsSave } from "../../../knowledge/upload/useIconSettingsSave";
import { TEMPLATE_ICON_FOLDER, templateChanged, templateFieldsOf, templateUpdateInput, type TemplateFields } from "./templateSettingsForm";

export { SAVE_FAILED, UPLOAD_FAILED } from "../../../knowledge/upload/useIconSettingsSave";
export const DELETE_FAILED = "Failed to delete the document template";

export function useTemplateSettings(record: DocTemplateRecord) {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const update = useMutation("docTemplate.update");
  const remove = useMutation("docTemplate.delete");
  const { deleteOnce } = useLostAnswer();
  const [initial] = useState(() => templateFieldsOf(record));
  const send = useCallback((fields: TemplateFields, iconKey: string | undefined) => update.mutateAsync(templateUpdateInput(record, fields, iconKey)), [record, update]);
  const onSaved = useCallback(() => {
    void utils.invalidate("docTemplate.get", record.id);
    void utils.invalidate("docTemplate.getAll");
  }, [record.id, utils]);
  const form = useIconSettingsSave({ initial, itemId: record.id, folder: TEMPLATE_ICON_FOLDER, send, onSaved, changed: templateChanged, label: "document template settings" });
  const { setFields } = form;
  const busy = useRef(false);
  const [deleting, setDeleting] = useState(false);

  const edit = useCallback((field: keyof TemplateFields, value: string) => setFields((previous) => ({ ...previous, [field]: value })), [setFields]);

  const destroy = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setDeleting(true);
    try {
      await deleteOnce({ list: "docTemplate.getAll", id: record.id }, () => remove.mutateAsync(record.id));
      void utils.invalidate("docTemplate.getAll");
      void navigate("/dc");
    } catch (error) {
      console.error("Delete document template error:", error);
      toast.error(DELETE_FAILED);
    } finally {
      busy.current = false;
      setDeleting(false);
    }
  }, [navigate, record.id, deleteOnce, remove, utils]);

  const { fields, icon, setIcon, dirty, saving, saveFailed, save } = form;
  return { fields, edit, icon, setIcon, dirty, saving, saveFailed, save, deleting, destroy };
}
