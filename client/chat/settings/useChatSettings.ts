// The chat settings form and its actions: save (creating the record when missing), delete, and a
// new knowledge base for the chat.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { ChatRecord } from "../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { formOf, isDirty, setChatInput, toggled, type ChatForm } from "./chatSettingsForm";
import { saveChatSettings } from "./saveChat";

const SAVED_FOR_MS = 2000;
export const SAVE_FAILED = "Failed to save chat settings";
export const DELETE_FAILED = "Failed to delete chat";

export function useChatSettings(chatId: string, record: ChatRecord | null) {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const createChat = useMutation("chat.createCustomChat");
  const setChat = useMutation("chat.setChat");
  const deleteChat = useMutation("chat.deleteChat");

  const fromRecord = useMemo(() => formOf(record), [record]);
  const [form, setForm] = useState(fromRecord);
  const [saved, setSaved] = useState(fromRecord);
  const [seen, setSeen] = useState(fromRecord);
  // A changed record fills the form again, unless the user is editing it.
  if (seen !== fromRecord) {
    setSeen(fromRecord);
    setSaved(fromRecord);
    if (!isDirty(form, saved)) setForm(fromRecord);
  }

  const [saving, setSaving] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  const [justSaved, setJustSaved] = useState(false);
  const [deleting, setDeleting] = useState(false);
  // The save in flight: a second save waits for nothing and is dropped; a deletion waits for it.
  const running = useRef<Promise<boolean> | null>(null);
  const removing = useRef(false);

  useEffect(() => {
    if (!justSaved) return;
    const timer = setTimeout(() => setJustSaved(false), SAVED_FOR_MS);
    return () => clearTimeout(timer);
  }, [justSaved]);

  const edit = useCallback((change: Partial<ChatForm>) => setForm((previous) => ({ ...previous, ...change })), []);
  const toggleVector = useCallback((id: string) => setForm((previous) => ({ ...previous, vectorId: toggled(previous.vectorId, id) })), []);

  const persist = useCallback(
    async (sent: ChatForm): Promise<boolean> => {
      setJustSaved(false);
      setSaving(true);
      try {
        await saveChatSettings({ createCustomChat: createChat.mutateAsync, setChat: setChat.mutateAsync }, record !== null, setChatInput(chatId, sent));
        setSaved(sent);
        setSaveFailed(false);
        setJustSaved(true);
        void utils.invalidate("chat.getLast");
        void utils.invalidate("chat.getChat", chatId);
        return true;
      } catch (error) {
        console.error("Save chat settings error:", error);
        setSaveFailed(true);
        toast.error(SAVE_FAILED);
        return false;
      } finally {
        setSaving(false);
      }
    },
    [chatId, record, createChat.mutateAsync, setChat.mutateAsync, utils],
  );

  /** Saves `sent` unless a save or a deletion is under way; answers whether it was stored. */
  const saveForm = useCallback(
    async (sent: ChatForm): Promise<boolean> => {
      if (!chatId || running.current || removing.current) return false;
      const run = persist(sent);
      running.current = run;
      try {
        return await run;
      } finally {
        running.current = null;
      }
    },
    [chatId, persist],
  );

  const save = useCallback(() => saveForm(form), [saveForm, form]);

  /**
   * Selects a knowledge base just created for this chat and stores it: with the whole form when it
   * has unsaved edits or the chat has a record; a clean form of a chat without a record stays as is.
   * On failure the selection stays in the form, unsaved, for the next Save.
   */
  const latest = useRef({ form, saved });
  useEffect(() => {
    latest.current = { form, saved };
  }, [form, saved]);
  const addCreatedCollection = useCallback(
    async (id: string): Promise<boolean> => {
      const { form: current, saved: stored } = latest.current;
      if (!isDirty(current, stored) && record === null) return true;
      const sent = { ...current, vectorId: [...(current.vectorId ?? []), id] };
      setForm(sent);
      return saveForm(sent);
    },
    [record, saveForm],
  );

  const remove = useCallback(async () => {
    if (!chatId || removing.current) return;
    removing.current = true;
    setDeleting(true);
    try {
      await running.current;
      await deleteChat.mutateAsync(chatId);
      void utils.invalidate("chat.getLast");
      void utils.invalidate("chat.getMessage", chatId);
      void utils.invalidate("chat.getChat", chatId);
      void navigate("/inter");
    } catch (error) {
      console.error("Delete chat error:", error);
      toast.error(DELETE_FAILED);
    } finally {
      removing.current = false;
      setDeleting(false);
    }
  }, [chatId, deleteChat, utils, navigate]);

  return {
    form,
    edit,
    toggleVector,
    dirty: isDirty(form, saved),
    saving,
    saveFailed,
    justSaved,
    save,
    addCreatedCollection,
    deleting,
    remove,
  };
}
