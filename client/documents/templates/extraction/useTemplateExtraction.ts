// The "Extract from Document" panel's work: reading the chosen files, asking the appliance to
// derive sections, following its task on the shared socket, and remembering the task so a
// reopened editor keeps following it for 10 minutes after its last update.
import { useCallback, useEffect, useRef, useState } from "react";
import { useApplianceSocket } from "../../../core/socket/useApplianceSocket";
import { readText, removeKey, writeText } from "../../../core/storage/localStore";
import { useMutation, useTRPCUtils } from "../../../core/transport/hooks";
import { doneIfSeen } from "../../../core/transport/lostAnswer";
import { useTransport } from "../../../core/transport/transportContext";
import { toast } from "../../../core/ui/toast";
import { readAsDataUrl } from "../../editor/upload/uploadRules";
import {
  STARTING,
  defaultPreferences,
  documentImages,
  extractionKey,
  gainedSections,
  outcomeOf,
  progressFrom,
  restoreExtraction,
  type ExtractionPreferences,
  type ExtractionProgress,
} from "./extractionProgress";

export const NO_FILES = "Please upload a document first";
export const READ_FAILED = "Failed to process files";
export const EXTRACT_FAILED = "Failed to extract template";
export const UPDATED = "Template updated successfully!";
export const EXTRACTED = "Template extracted successfully!";
const REFETCH_DELAY_MS = 500;
/** Waits between attempts to fetch the changed template, the last one repeated. */
const REFETCH_RETRY_MS = [1000, 2000, 4000, 8000];

type Resumed = { taskId: string; progress: ExtractionProgress } | null;

function resumed(templateId: string): Resumed {
  const restored = restoreExtraction(readText(extractionKey(templateId)), Date.now());
  if (restored.kind === "resume") return restored;
  if (restored.kind === "drop") {
    if (restored.unreadable) console.error("Failed to restore extraction progress:", readText(extractionKey(templateId)));
    removeKey(extractionKey(templateId));
  }
  return null;
}

export type ExtractionEditor = {
  /** Sends the editor's pending edits before the documents go out. */
  beforeExtract: () => Promise<void>;
  /** The appliance has changed the template: the editor stops saving over it. */
  beforeRefresh: () => void;
  /** The template's record has been fetched again. */
  onTemplateChanged: () => void;
  /** Ids of the sections the editor holds. */
  sectionIds: () => readonly string[];
};

export function useTemplateExtraction(templateId: string, { beforeExtract, beforeRefresh, onTemplateChanged, sectionIds }: ExtractionEditor) {
  const utils = useTRPCUtils();
  const transport = useTransport();
  const socket = useApplianceSocket();
  const extract = useMutation("docTemplate.extractFromDocument");
  const [initial] = useState(() => resumed(templateId));
  const [open, setOpen] = useState(initial !== null);
  const [files, setFiles] = useState<File[]>([]);
  const [preferences, setPreferences] = useState<ExtractionPreferences>(defaultPreferences);
  const [extracting, setExtracting] = useState(initial !== null);
  const [taskId, setTaskId] = useState<string | null>(initial?.taskId ?? null);
  const [progress, setProgress] = useState<ExtractionProgress | null>(initial?.progress ?? null);
  const running = useRef(initial !== null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    beforeRefresh();
    void utils.invalidate("docTemplate.getAll");
    // The editor reopens from the appliance's new record and saves it: an old one would undo the change.
    for (let attempt = 0; mounted.current; attempt++) {
      try {
        await utils.invalidate("docTemplate.get", templateId);
        await utils.fetch("docTemplate.get", templateId);
        break;
      } catch {
        await new Promise((resolve) => setTimeout(resolve, REFETCH_RETRY_MS[Math.min(attempt, REFETCH_RETRY_MS.length - 1)]));
      }
    }
    if (mounted.current) onTemplateChanged();
  }, [beforeRefresh, onTemplateChanged, templateId, utils]);

  const stop = useCallback(() => {
    running.current = false;
    setExtracting(false);
    setTaskId(null);
    setProgress(null);
  }, []);

  const reset = useCallback(() => {
    stop();
    setOpen(false);
    setFiles([]);
    setPreferences(defaultPreferences);
    removeKey(extractionKey(templateId));
  }, [stop, templateId]);

  const run = useCallback(async () => {
    if (running.current) return;
    if (!files.length) {
      toast.error(NO_FILES);
      return;
    }
    running.current = true;
    setExtracting(true);
    let urls: string[];
    try {
      urls = await Promise.all(files.map(readAsDataUrl));
    } catch (error) {
      toast.error(error instanceof Error && error.message ? error.message : READ_FAILED);
      stop();
      return;
    }
    try {
      await beforeExtract().catch(() => undefined);
      const { focusAreas, specialInstructions, extractionType } = preferences;
      // A lost answer: sections the editor does not hold show the template was updated at once, so it is not extracted twice.
      const readTemplate = () => transport.getClient().call("query", "docTemplate.get", templateId);
      const answer = await doneIfSeen(readTemplate, (now) => gainedSections(sectionIds(), now), () =>
        extract.mutateAsync({
          documentImages: documentImages(urls),
          saveTemplate: true,
          templateId,
          extractionPreferences: { focusAreas, specialInstructions, extractionType },
        }),
      );
      const task = typeof answer === "object" && answer !== null && typeof answer.taskId === "string" ? answer.taskId : null;
      if (task) {
        setTaskId(task);
        setProgress(STARTING);
        writeText(extractionKey(templateId), JSON.stringify({ taskId: task, progress: STARTING, timestamp: Date.now() }));
        return;
      }
      toast.success(UPDATED);
      setFiles([]);
      stop();
      setTimeout(() => mounted.current && void refresh(), REFETCH_DELAY_MS);
    } catch (error) {
      toast.error(error instanceof Error && error.message ? error.message : EXTRACT_FAILED);
      stop();
    }
  }, [beforeExtract, extract, files, preferences, refresh, sectionIds, stop, templateId, transport]);

  useEffect(() => {
    if (!socket || !taskId) return;
    const listener = (payload: unknown) => {
      const next = progressFrom(payload, taskId);
      if (!next) return;
      const outcome = outcomeOf(next.status);
      if (outcome === "running") {
        setProgress(next);
        writeText(extractionKey(templateId), JSON.stringify({ taskId, progress: next, timestamp: Date.now() }));
      } else if (outcome === "completed") {
        toast.success(EXTRACTED);
        reset();
        void refresh();
      } else {
        toast.error(next.message || EXTRACT_FAILED);
        stop();
        removeKey(extractionKey(templateId));
      }
    };
    socket.on("task_update", listener);
    return () => {
      socket.off("task_update", listener);
    };
  }, [refresh, reset, socket, stop, taskId, templateId]);

  // Hiding the panel mid-extraction keeps following the task; otherwise it starts over.
  const toggle = useCallback(() => (!open ? setOpen(true) : extracting ? setOpen(false) : reset()), [extracting, open, reset]);

  return { open, toggle, close: reset, files, choose: setFiles, preferences, setPreferences, extracting, progress, run };
}
