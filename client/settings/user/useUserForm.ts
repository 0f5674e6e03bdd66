import { useCallback, useEffect, useMemo, useState } from "react";
import type { UserRecord } from "../../core/transport/catalogue";
import type { Picture } from "./sections/ProfileSection";
import { initialForm, sameForm, type UserForm } from "./userForm";

/**
 * The page's form. New starting values (the user record or the box address changed) replace the
 * form only while it holds no unsaved edits, so a refetch never wipes what the user typed.
 */
export function useUserForm(user: UserRecord | null | undefined, boxAddress: string) {
  const initial = useMemo(() => initialForm(user, boxAddress), [user, boxAddress]);
  const image = user?.image || null;
  const [form, setForm] = useState(initial);
  const [baseline, setBaseline] = useState(initial);
  const [picture, setPicture] = useState<Picture>({ url: image, file: null });
  const [adopted, setAdopted] = useState({ initial, image });

  const dirty = !sameForm(form, baseline) || picture.file !== null;
  if (!sameForm(adopted.initial, initial) || adopted.image !== image) {
    setAdopted({ initial, image });
    if (!dirty) {
      setForm(initial);
      setBaseline(initial);
      setPicture({ url: image, file: null });
    }
  }

  // A chosen picture's preview is released once another one replaces it or the page closes.
  useEffect(() => {
    const url = picture.url;
    if (!url?.startsWith("blob:")) return;
    return () => URL.revokeObjectURL(url);
  }, [picture.url]);

  const change = useCallback((patch: Partial<UserForm>) => setForm((current) => ({ ...current, ...patch })), []);

  /** `sent` was saved (with `file`, when one was chosen): it is the new clean state. */
  const markSaved = useCallback((sent: UserForm, file: File | null) => {
    setBaseline(sent);
    if (file) setPicture((current) => (current.file === file ? { ...current, file: null } : current));
  }, []);

  return { form, change, dirty, nameChanged: form.name !== baseline.name, picture, setPicture, markSaved };
}
