// "/dc/documentemplate/:docTemplateId/create/:generationId": fill a snapshot in, attach context
// files, and follow its document being written until it opens in the editor.
import { Settings } from "lucide-react";
import { useCallback, useMemo } from "react";
import { Link, NavLink, useParams } from "react-router";
import type { DocTemplateRecord, InvocationRecord } from "../../core/transport/catalogue";
import { useLatch } from "../../core/hooks/useLatch";
import { useQuery } from "../../core/transport/hooks";
import { LoadFailedPage, LoadingPage, NoneFallback } from "../../core/ui/NoneFallback";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { toast } from "../../core/ui/toast";
import { orderSections } from "../templates/sections";
import { ContextFileSlots } from "./ContextFileSlots";
import { contextSlots, slotView } from "./contextFiles";
import { GenerationBar } from "./GenerationBar";
import { sendProblem } from "./invocationForm";
import { SectionQuestions } from "./SectionQuestions";
import { useContextFiles } from "./useContextFiles";
import { useGeneration } from "./useGeneration";
import { useInvocationForm } from "./useInvocationForm";

const fresh = { staleTime: 0, refetchOnWindowFocus: false } as const;

export function PageDocTemplateCreate() {
  const { docTemplateId = "", generationId = "" } = useParams();
  const identifier = useQuery("chat.bson", generationId, fresh);
  const template = useQuery("docTemplate.get", docTemplateId, fresh);
  const invocation = useQuery("docTemplateInvocation.getInvocation", identifier.data ?? generationId, { ...fresh, enabled: Boolean(identifier.data) });
  const reads = [identifier, template, invocation];
  // Once open, a later failed refresh of these reads leaves the screen as it is.
  const opened = useLatch(reads.every((query) => query.isFetchedAfterMount && !query.isError), `${docTemplateId}/${generationId}`);
  if (!opened) {
    const failed = reads.filter((query) => query.isError);
    if (failed.length) return <LoadFailedPage error={failed[0].error} onRetry={() => failed.forEach((query) => void query.refetch())} />;
    return <LoadingPage />;
  }
  if (!template.data?.id) return <NoneFallback type="Template" />;
  const id = identifier.data ?? generationId;
  return <GenerationScreen key={id} template={template.data} generationId={id} record={invocation.data} />;
}

function GenerationScreen({ template, generationId, record }: { template: DocTemplateRecord; generationId: string; record: InvocationRecord | null | undefined }) {
  const sections = useMemo(() => orderSections(template.sectionGroups ?? []), [template]);
  const topName = sections.find((section) => section.top)?.name ?? "";
  const { form, setForm, store } = useInvocationForm(generationId, template.id, record, topName);
  // While the appliance is processing a context file, its state is asked again every 3 s.
  const live = useQuery("docTemplateInvocation.getInvocation", generationId, {
    initialData: record,
    refetchInterval: (query) => ((query.state.data?.files ?? []).some((file) => !["DONE", "complete", "ERROR", "error"].includes(file.file?.status ?? "")) ? 3000 : false),
  });
  const current = live.data ?? record;
  const files = useContextFiles({ templateId: template.id, generationId, documentName: form.name, record: current });
  const slots = contextSlots(template).map((slot) => ({ slot, view: slotView(slot.slotId, current, files.local[slot.slotId]) }));
  const { state, send } = useGeneration(generationId, Boolean(record), () => store(form));

  const onAnswer = useCallback((id: string, text: string) => setForm((value) => ({ ...value, answers: { ...value.answers, [id]: text } })), [setForm]);
  const onChoose = useCallback((id: string, checked: boolean) => setForm((value) => ({ ...value, choices: { ...value.choices, [id]: checked } })), [setForm]);
  const onSend = () => {
    const problem = sendProblem(form, slots.some(({ view }) => view.loading));
    if (problem) toast.error(problem);
    else void send();
  };
  const tab = ({ isActive }: { isActive: boolean }) => `rounded px-3 py-1 text-sm ${isActive ? "bg-gray-900 text-white" : "hover:bg-gray-100"}`;

  return (
    <ScreenFrame
      title={template.name}
      actions={
        <div className="flex items-center gap-2">
          <NavLink end to={`/dc/documentemplate/${template.id}/create`} className={tab}>
            TEST
          </NavLink>
          <NavLink end to={`/dc/documentemplate/${template.id}`} className={tab}>
            EDIT
          </NavLink>
          <Link to={`/dc/documentemplate/${template.id}/settings`} aria-label="Settings" className="rounded p-2 hover:bg-gray-100">
            <Settings className="size-4" />
          </Link>
        </div>
      }
    >
      <div className="flex min-h-full flex-col">
        <div className="mx-auto w-full max-w-3xl flex-1 space-y-4 px-6 py-8">
          <ContextFileSlots slots={slots} onChoose={(slot, file) => void files.choose(slot, file)} onRemove={(slot) => void files.remove(slot)} />
          <SectionQuestions sections={sections} answers={form.answers} choices={form.choices} onAnswer={onAnswer} onChoose={onChoose} />
        </div>
        <GenerationBar generation={state} name={form.name} onName={(name) => setForm((value) => ({ ...value, name }))} onSend={onSend} />
      </div>
    </ScreenFrame>
  );
}
