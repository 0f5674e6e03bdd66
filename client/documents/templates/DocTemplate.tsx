// "/dc/documentemplate/:docTemplateId": the template editor.
import { FileSearch, Loader2, Plus, Save, Settings } from "lucide-react";
import { useCallback, useState } from "react";
import { Link, useParams } from "react-router";
import { useItemAccess } from "../../chat/share";
import { useLatch } from "../../core/hooks/useLatch";
import { useMutation, useQuery } from "../../core/transport/hooks";
import { LoadFailedPage, LoadingPage, NoneFallback } from "../../core/ui/NoneFallback";
import { ReadOnlyNote } from "../../core/ui/ReadOnlyNote";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { toast } from "../../core/ui/toast";
import { SaveStatusIndicator } from "../editor/save/SaveStatusIndicator";
import { ExtractionPanel } from "./extraction/ExtractionPanel";
import { useTemplateExtraction } from "./extraction/useTemplateExtraction";
import { SectionCard, type SectionActions } from "./SectionCard";
import { mentionableFields, moveSection, newContentSection, newItem, sectionNumbers, type Section } from "./sections";
import { useTemplateSections, type HeldEdits } from "./useTemplateSections";

export function PageDocTemplate() {
  const { docTemplateId = "" } = useParams();
  // Opened from a fresh read: a cached copy may miss what a co-owner or another device saved since.
  const record = useQuery("docTemplate.get", docTemplateId, { staleTime: 0, refetchOnWindowFocus: false });
  const opened = useLatch(record.isFetchedAfterMount && !record.isError, docTemplateId);
  if (!opened) return record.isError ? <LoadFailedPage error={record.error} onRetry={() => void record.refetch()} /> : <LoadingPage />;
  if (!record.data?.id) return <NoneFallback type="Template" />;
  return <ReopenableTemplate key={docTemplateId} templateId={docTemplateId} />;
}

/**
 * The editor opens afresh from the appliance's record once an extraction has changed the
 * template, with the edits the appliance had not saved yet laid over it.
 */
function ReopenableTemplate({ templateId }: { templateId: string }) {
  const [opening, setOpening] = useState<{ count: number; held: HeldEdits | null }>({ count: 0, held: null });
  const reopen = useCallback((held: HeldEdits | null) => setOpening(({ count }) => ({ count: count + 1, held })), []);
  return <DocTemplate key={opening.count} templateId={templateId} held={opening.held} onTemplateChanged={reopen} />;
}

type DocTemplateProps = { templateId: string; held: HeldEdits | null; onTemplateChanged: (held: HeldEdits | null) => void };

function DocTemplate({ templateId, held, onTemplateChanged }: DocTemplateProps) {
  const record = useQuery("docTemplate.get", templateId);
  const { sections, openError, retryOpen, update, saveState, saveNow, flush, release, heldEdits } = useTemplateSections(templateId, record.data, held);
  const extraction = useTemplateExtraction(templateId, {
    beforeExtract: flush,
    beforeRefresh: release,
    onTemplateChanged: useCallback(() => onTemplateChanged(heldEdits()), [heldEdits, onTemplateChanged]),
    sectionIds: useCallback(() => sections?.map((section) => section.id) ?? [], [sections]),
  });
  const { mutateAsync: freshId } = useMutation("chat.bsonmutation");
  // Viewers of a shared template read it; nothing on the page changes it.
  const access = useItemAccess({ id: templateId, table: "documentTemplate" });
  const readOnly = access.known && !access.canEdit;

  // A new section or item needs an id from the appliance; without one nothing is added and the user is told.
  const withFreshId = (failure: string, use: (id: string) => void) =>
    void freshId(undefined).then(use, (error: unknown) => toast.error(`${failure}: ${error instanceof Error ? error.message : String(error)}`));

  if (!sections) return openError ? <LoadFailedPage error={openError} onRetry={retryOpen} /> : <LoadingPage />;
  const numbers = sectionNumbers(sections);
  const top = sections.find((section) => section.top);
  const contentIds = sections.filter((section) => !section.top).map((section) => section.id);

  const withSection = (id: string, change: (section: Section) => Section) =>
    update((all) => all.map((section) => (section.id === id ? change(section) : section)));
  const actionsFor = (id: string): SectionActions => ({
    change: (changes) => withSection(id, (section) => ({ ...section, ...changes })),
    addItem: (list) => withFreshId("Could not add the item", (itemId) => withSection(id, (section) => ({ ...section, [list]: [...section[list], newItem(itemId)] }))),
    renameItem: (list, itemId, name) =>
      withSection(id, (section) => ({ ...section, [list]: section[list].map((item) => (item.id === itemId ? { ...item, name } : item)) })),
    removeItem: (list, itemId) => withSection(id, (section) => ({ ...section, [list]: section[list].filter((item) => item.id !== itemId) })),
    remove: () => update((all) => all.filter((section) => section.id !== id)),
    move: (step) => update((all) => moveSection(all, id, step)),
  });
  const addSection = () => withFreshId("Could not add the section", (id) => update((all) => [...all, newContentSection(id, templateId, all.length)]));

  return (
    <ScreenFrame
      title={record.data?.name}
      actions={
        <div className="flex items-center gap-1">
          {!readOnly && (
            <>
              <button type="button" aria-expanded={extraction.open} onClick={extraction.toggle} className="flex items-center gap-1 rounded px-2 py-1.5 text-sm hover:bg-gray-100">
                <FileSearch aria-hidden className="size-4" />
                {extraction.open ? "Hide Extract UI" : "Extract from Document"}
              </button>
              <SaveStatusIndicator state={saveState} onRetry={saveNow} />
              <button type="button" aria-label="Save" onClick={saveNow} className="rounded p-2 hover:bg-gray-100">
                {saveState.status === "saving" ? <Loader2 className="size-4 animate-spin" /> : <Save className="size-4" />}
              </button>
            </>
          )}
          <Link to="settings" aria-label="Settings" className="rounded p-2 hover:bg-gray-100">
            <Settings className="size-4" />
          </Link>
        </div>
      }
    >
      <div className="mx-auto max-w-4xl space-y-5 px-6 py-8">
        {readOnly && <ReadOnlyNote what="template" />}
        {extraction.open && !readOnly && <ExtractionPanel extraction={extraction} />}
        <fieldset disabled={readOnly} className="contents">
          {sections.map((section) => (
            <SectionCard
              key={section.id}
              section={section}
              number={numbers.get(section.id)}
              mentionable={mentionableFields(section, top)}
              actions={actionsFor(section.id)}
              first={contentIds[0] === section.id}
              last={contentIds.at(-1) === section.id}
              readOnly={readOnly}
            />
          ))}
        </fieldset>
        {!readOnly && (
          <button type="button" onClick={addSection} className="flex w-full items-center justify-center gap-2 rounded-xl border-2 border-dashed border-gray-300 py-4 text-gray-700 hover:border-blue-400">
            <Plus className="size-4" /> Add New Section
          </button>
        )}
      </div>
    </ScreenFrame>
  );
}
