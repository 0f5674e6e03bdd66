// Saving a settings form whose new icon goes to the appliance's storage first. A failed save or
// upload keeps every edit and the chosen icon, and says so; two quick presses save once.
import { useCallback, useRef, useState } from "react";
import { toast } from "../../core/ui/toast";
import { useStorageUpload } from "./useStorageUpload";

export const UPLOAD_FAILED = "Errore nel caricamento del file";
export const SAVE_FAILED = "Failed to save settings";

type Options<F> = {
  initial: F;
  /** Where the icon is stored: the item's id as the name, in `folder`. */
  itemId: string;
  folder: string;
  send: (fields: F, iconKey: string | undefined) => Promise<unknown>;
  onSaved: () => void;
  changed: (fields: F, saved: F) => boolean;
  /** Names the form in the console when a save fails. */
  label: string;
};

export function useIconSettingsSave<F>({ initial, itemId, folder, send, onSaved, changed, label }: Options<F>) {
  const { upload } = useStorageUpload();
  const [fields, setFields] = useState<F>(initial);
  const [saved, setSaved] = useState<F>(initial);
  const [icon, setIcon] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  const busy = useRef(false);

  const save = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setSaving(true);
    const sent = fields;
    const sentIcon = icon;
    try {
      const iconKey = sentIcon ? (await upload(sentIcon, itemId, folder))?.key : undefined;
      if (sentIcon && !iconKey) {
        setSaveFailed(true);
        toast.error(UPLOAD_FAILED);
        return;
      }
      await send(sent, iconKey);
      setSaved(sent);
      // A file chosen while the save ran is still waiting for the next one.
      setIcon((current) => (current === sentIcon ? null : current));
      setSaveFailed(false);
      onSaved();
    } catch (error) {
      console.error(`Save ${label} error:`, error);
      setSaveFailed(true);
      toast.error(SAVE_FAILED);
    } finally {
      busy.current = false;
      setSaving(false);
    }
  }, [fields, folder, icon, itemId, label, onSaved, send, upload]);

  return { fields, setFields, icon, setIcon, dirty: icon !== null || changed(fields, saved), saving, saveFailed, save };
}
