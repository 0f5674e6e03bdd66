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
  const busy = useRef(false);

  useEffect(() => {
    if (!justSaved) return;
    const timer = setTimeout(() => setJustSaved(false), SAVED_FOR_MS);
    return () => clearTimeout(timer);
  }, [justSaved]);

  const edit = useCallback((change: Partial<ChatForm>) => setForm((previous) => ({ ...previous, ...change })), []);
  const toggleVector = useCallback((id: string) => setForm((previous) => ({ ...previous, vectorId: toggled(previous.vectorId, id) })), []);

  const save = useCallback(async () => {
    if (!chatId || busy.current) return;
    busy.current = true;
    setJustSaved(false);
    setSaving(true);
    const sent = form;
    try {
      await saveChatSettings({ createCustomChat: createChat.mutateAsync, setChat: setChat.mutateAsync }, record !== null, setChatInput(chatId, sent));
      setSaved(sent);
      setSaveFailed(false);
      setJustSaved(true);
      void utils.invalidate("chat.getLast");
      void utils.invalidate("chat.getChat", chatId);
    } catch (error) {
      console.error("Save chat settings error:", error);
      setSaveFailed(true);
      toast.error(SAVE_FAILED);
    } finally {
      busy.current = false;
      setSaving(false);
    }
  }, [chatId, form, record, createChat.mutateAsync, setChat.mutateAsync, utils]);

  const remove = useCallback(async () => {
    if (!chatId || busy.current) return;
    busy.current = true;
    setDeleting(true);
    try {
      await deleteChat.mutateAsync(chatId);
      void utils.invalidate("chat.getLast");
      void utils.invalidate("chat.getMessage", chatId);
      void utils.invalidate("chat.getChat", chatId);
      void navigate("/inter");
    } catch (error) {
      console.error("Delete chat error:", error);
      toast.error(DELETE_FAILED);
    } finally {
      busy.current = false;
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
    deleting,
    remove,
  };
}
