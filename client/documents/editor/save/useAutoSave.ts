// The editor's automatic saving, bound to one document: its state for the indicator, local
// drafts while the appliance lacks the text, and a last save when the page or screen goes away.
import { useEffect, useState } from "react";
import { AutoSaver, type SaveState } from "./autoSaver";
import { dropDraft, writeDraft } from "./localDrafts";

export function useAutoSave(documentId: string, save: (html: string) => Promise<void>, enabled: boolean) {
  const [state, setState] = useState<SaveState>({ status: "idle", error: null, lastSavedAt: null });
  const [saver] = useState(
    () =>
      new AutoSaver({
        save,
        onState: setState,
        keepLocally: (html) => writeDraft(documentId, html),
        dropLocal: () => dropDraft(documentId),
      }),
  );

  useEffect(() => saver.setSave(save), [saver, save]);
  useEffect(() => saver.setEnabled(enabled), [saver, enabled]);

  useEffect(() => {
    const keep = () => saver.flush();
    const retry = () => void saver.saveNow();
    saver.reopen();
    window.addEventListener("pagehide", keep);
    window.addEventListener("beforeunload", keep);
    window.addEventListener("online", retry);
    return () => {
      window.removeEventListener("pagehide", keep);
      window.removeEventListener("beforeunload", keep);
      window.removeEventListener("online", retry);
      void saver.close();
    };
  }, [saver]);

  return { state, saver };
}
