// The generation screen's answers, choices and document name: opened from the appliance (or from
// local edits it does not hold yet) and saved 1 s after they settle, with the editor's guarantees.
import { useCallback, useEffect, useState } from "react";
import type { InvocationRecord } from "../../core/transport/catalogue";
import { useTRPCUtils } from "../../core/transport/hooks";
import { useTransport } from "../../core/transport/transportContext";
import { pickOpeningText } from "../editor/save/localDrafts";
import { useAutoSave } from "../editor/save/useAutoSave";
import { formFromRecord, invocationInput, worthSaving, type InvocationForm } from "./invocationForm";

export const invocationDraftId = (generationId: string) => `invocation-${generationId}`;

export function useInvocationForm(generationId: string, templateId: string, record: InvocationRecord | null | undefined, topName: string) {
  const transport = useTransport();
  const utils = useTRPCUtils();
  const [form, setForm] = useState<InvocationForm>(() => {
    const stored = formFromRecord(record, topName);
    const { html, fromDraft } = pickOpeningText(invocationDraftId(generationId), JSON.stringify(stored), record?.updatedAt);
    return fromDraft ? (JSON.parse(html) as InvocationForm) : stored;
  });
  const store = useCallback(
    async (value: InvocationForm) => {
      await transport.getClient().call("mutation", "docTemplateInvocation.upsetInvocation", invocationInput(value, templateId, generationId));
      void utils.invalidate("docTemplateInvocation.getInvocation", generationId);
      void utils.invalidate("docTemplateInvocation.getInvocations", templateId);
    },
    [generationId, templateId, transport, utils],
  );
  const save = useCallback((json: string) => store(JSON.parse(json) as InvocationForm), [store]);
  const { state, saver } = useAutoSave(invocationDraftId(generationId), save, true);
  const stored = Boolean(record?.id);

  useEffect(() => {
    if (worthSaving(form, stored)) saver.change(JSON.stringify(form));
  }, [form, saver, stored]);

  return { form, setForm, saveState: state, saveNow: () => void saver.saveNow(), store };
}
