// A template's sections as the editor holds them: opened from the appliance (or from local edits
// it does not hold yet), saved 1 s after the last change with the editor's saving guarantees.
import { useCallback, useEffect, useRef, useState } from "react";
import type { DocTemplateRecord } from "../../core/transport/catalogue";
import { useTransport } from "../../core/transport/transportContext";
import { useTRPCUtils } from "../../core/transport/hooks";
import { useAutoSave } from "../editor/save/useAutoSave";
import { pickOpeningText } from "../editor/save/localDrafts";
import { carryEdits, newTopSection, orderSections, type Section } from "./sections";

export const templateDraftId = (templateId: string) => `template-${templateId}`;

/** Edits the previous editor had not saved when the appliance changed the template. */
export type HeldEdits = { base: Section[] | null; edit: Section[] };

function openingSections(templateId: string, record: DocTemplateRecord | null | undefined, held: HeldEdits | null): Section[] | null {
  const stored = orderSections(record?.sectionGroups ?? []);
  if (held) return carryEdits(stored, held.edit, held.base);
  const { html, fromDraft } = pickOpeningText(templateDraftId(templateId), JSON.stringify(stored), record?.updatedAt);
  const opening = fromDraft ? (JSON.parse(html) as Section[]) : stored;
  return opening.length ? opening : null;
}

export function useTemplateSections(templateId: string, record: DocTemplateRecord | null | undefined, held: HeldEdits | null = null) {
  const transport = useTransport();
  const utils = useTRPCUtils();
  // The record has loaded before this hook runs; a template without sections waits for its top section's id.
  const [sections, setSections] = useState<Section[] | null>(() => openingSections(templateId, record, held));
  const save = useCallback(
    async (json: string) => {
      await transport.getClient().call("mutation", "docTemplate.save", { id: templateId, data: JSON.parse(json) as Section[] });
      void utils.invalidate("docTemplate.get", templateId);
    },
    [templateId, transport, utils],
  );
  const { state, saver } = useAutoSave(templateDraftId(templateId), save, sections !== null);
  const opened = useRef(false);
  const [openError, setOpenError] = useState<unknown>(null);
  const [openAttempt, setOpenAttempt] = useState(0);

  useEffect(() => {
    if (opened.current) return;
    opened.current = true;
    // Held edits go out again, and an unchanged template is saved once on opening.
    if (sections) return saver.change(JSON.stringify(sections));
    utils.fetch("chat.bson").then(
      (id) => {
        const initial = [newTopSection(id, templateId)];
        saver.change(JSON.stringify(initial));
        setSections(initial);
      },
      (error: unknown) => {
        opened.current = false;
        setOpenError(error);
      },
    );
  }, [saver, sections, templateId, utils, openAttempt]);

  /** Asks again for the top section's id after that failed. */
  const retryOpen = useCallback(() => {
    setOpenError(null);
    setOpenAttempt((attempt) => attempt + 1);
  }, []);

  const update = useCallback(
    (change: (sections: Section[]) => Section[]) => {
      setSections((current) => {
        if (!current) return current;
        const next = change(current);
        saver.change(JSON.stringify(next));
        return next;
      });
    },
    [saver],
  );

  // What the appliance was last known to hold, once saving has stopped for good.
  const released = useRef<string | null>(null);
  const latest = useRef(sections);
  useEffect(() => {
    latest.current = sections;
  }, [sections]);

  /** Stops saving: the appliance is about to change the template. */
  const release = useCallback(() => {
    released.current = saver.release();
  }, [saver]);

  /** After `release`, the sections as edited here when they differ from what the appliance held. */
  const heldEdits = useCallback((): HeldEdits | null => {
    const base = released.current;
    if (base === null || !latest.current || JSON.stringify(latest.current) === base) return null;
    return { base: base ? (JSON.parse(base) as Section[]) : null, edit: latest.current };
  }, []);

  return { sections, openError, retryOpen, update, saveState: state, saveNow: () => void saver.saveNow(), flush: () => saver.saveNow(), release, heldEdits };
}
