import * as Tooltip from "@radix-ui/react-tooltip";
import { ImagePlus, Paperclip } from "lucide-react";
import { memo, useCallback, useLayoutEffect, useRef, useState, useSyncExternalStore, type ChangeEvent, type KeyboardEvent } from "react";
import { narrowWindowPx } from "../../core/hooks/useNarrowWindow";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { useDocumentAttachmentStatus } from "../../knowledge/status/useDocumentAttachmentStatus";
import type { ChatEngine } from "../engine/chatEngine";
import type { ChatRecord } from "../engine/types";
import { useChatContextList } from "./chatContextList";
import { uploadDocuments, uploadImages, type ChatUploadDeps } from "./chatUploads";
import { useAppComposerEnvironment, type ComposerEnvironment } from "./composerEnvironment";
import { ContextPopover, type ContextScope } from "./ContextPopover";
import { ConversationDocuments } from "./ConversationDocuments";
import { createUploadClientId, type PendingAttachment } from "./pendingAttachments";
import { PreviewRow } from "./PreviewRow";
import { SendButton, StopButton } from "./SendControls";
import { sendStateOf } from "./sendRules";
import { SuggestedActions } from "./SuggestedActions";
import { ToolsPopover } from "./ToolsPopover";
import { buildTurn } from "./turnRequest";
import { useAttachmentTracking } from "./useAttachmentTracking";
import { useDraft, usePendingAttachments } from "./useComposerStorage";
import { useDocumentUpload, type DocumentProcessingStarted } from "./useDocumentUpload";
import { useProcessingRefresh } from "./useProcessingRefresh";
import { useToolSwitches } from "./useToolSwitches";

export interface MessageComposerProps {
  chatId: string;
  engine: ChatEngine;
  chat?: ChatRecord | null;
}

export const documentAccept = ".pdf,.doc,.docx,.txt";
export const imageAccept = "image/jpeg,image/jpg,image/png,image/gif,image/webp,image/svg+xml";
const maxTextAreaHeight = 200;
const waitMessage = "Please wait for the model to finish its response!";

function toggled(list: readonly string[], id: string): string[] {
  return list.includes(id) ? list.filter((entry) => entry !== id) : [...list, id];
}

function withoutOne(list: readonly string[], name: string): string[] {
  const index = list.indexOf(name);
  return index < 0 ? [...list] : [...list.slice(0, index), ...list.slice(index + 1)];
}

/** The chat record as the cache knows it, else as the chat screen passed it; undefined while loading. */
function useChatRecord(chatId: string, passed: ChatRecord | null | undefined) {
  const query = useQuery("chat.getChat", chatId);
  const cached = query.data;
  const chat = cached !== undefined ? cached : passed;
  return { chat, chatLoading: chat === undefined && query.isLoading };
}

export function PureMultimodalInput({ chatId, engine, chat: passedChat, environment }: MessageComposerProps & { environment: ComposerEnvironment }) {
  const { messages, status } = useSyncExternalStore(engine.subscribe, engine.getState);
  const busy = status === "submitted" || status === "streaming";
  const { chat, chatLoading } = useChatRecord(chatId, passedChat);
  const utils = useTRPCUtils();

  const { input, setInput, clearDraft } = useDraft();
  const { pending, updatePending } = usePendingAttachments(chatId);
  const [uploadQueue, setUploadQueue] = useState<string[]>([]);
  const [messageOnly, setMessageOnly] = useState<string[]>([]);
  const [uploadedDocuments, setUploadedDocuments] = useState<string[]>([]);
  const [chatLevel, setChatLevel] = useChatContextList(chatId, chat === undefined ? undefined : (chat?.vectorId ?? null));
  const tools = useToolSwitches(chatId, chat, chatLoading);

  const { attachmentStatuses: records, updateAttachmentStatus } = useDocumentAttachmentStatus(environment.socket);
  const { tracked, trackAttachment, untrackAttachment } = useAttachmentTracking(records);
  useProcessingRefresh(environment.socket, tracked, records, updateAttachmentStatus);

  const collections = useQuery("vector.getAll").data;
  const temporaryCollections = useQuery("vector.getAllWithTemporary", undefined, { enabled: uploadedDocuments.length > 0 }).data;
  const { mutate: saveChatContext } = useMutation("chat.setChat", {
    onSuccess: () => {
      void utils.invalidate("chat.getChat", chatId);
      void utils.invalidate("chat.getLast");
    },
    // A new chat has no record to save to yet: the list keeps the change all the same.
    onError: (error) => console.error("Failed to save the chat context:", error),
  });

  const textArea = useRef<HTMLTextAreaElement>(null);
  const documentPicker = useRef<HTMLInputElement>(null);
  const imagePicker = useRef<HTMLInputElement>(null);
  const submitting = useRef(false);

  useLayoutEffect(() => {
    const element = textArea.current;
    if (!element) return;
    element.style.height = "auto";
    if (input !== "") element.style.height = `${Math.min(element.scrollHeight + 2, maxTextAreaHeight)}px`;
  }, [input]);

  const onProcessingStarted = useCallback(
    ({ url, clientId, collectionId }: DocumentProcessingStarted) => {
      trackAttachment(url, { clientId, collectionId, state: { status: "uploading", message: "Uploading to vector database..." } });
      setUploadedDocuments((ids) => (ids.includes(collectionId) ? ids : [...ids, collectionId]));
    },
    [trackAttachment],
  );
  const { uploadFile, processDocumentForRAG } = useDocumentUpload(environment, onProcessingStarted);

  const uploadDeps: ChatUploadDeps = {
    uploadFile,
    queue: {
      add: (names) => setUploadQueue((queue) => [...queue, ...names]),
      remove: (name) => setUploadQueue((queue) => withoutOne(queue, name)),
    },
    addPending: (attachment) => updatePending((list) => [...list, attachment]),
    notify: { success: toast.success, error: toast.error },
  };

  const pickFiles = (event: ChangeEvent<HTMLInputElement>, kind: "documents" | "images") => {
    const files = Array.from(event.target.files ?? []);
    // Reset at once so the same file can be picked again.
    event.target.value = "";
    if (files.length === 0) return;
    if (kind === "images") void uploadImages(files, uploadDeps);
    else void uploadDocuments(files, { ...uploadDeps, createClientId: () => createUploadClientId(), processDocumentForRAG });
  };

  const removePending = (attachment: PendingAttachment) => {
    updatePending((list) => list.filter((entry) => entry.url !== attachment.url));
    untrackAttachment(attachment.url);
  };

  const toggleContext = (scope: ContextScope, id: string) => {
    if (scope === "message") {
      setMessageOnly((list) => toggled(list, id));
      return;
    }
    const next = toggled(chatLevel, id);
    setChatLevel(next);
    saveChatContext({ chatId, vectorId: next });
  };

  const sendState = sendStateOf(input, uploadQueue, pending, records);

  const submit = async () => {
    const text = input;
    if (text.trim() === "" || submitting.current) return;
    if (busy) {
      toast.error(waitMessage);
      return;
    }
    if (sendState.disabled) return;
    submitting.current = true;
    try {
      tools.saveBeforeSend();
      const enabledTools = await tools.switchesForSend();
      const sentPending = pending;
      const sentMessageOnly = messageOnly;
      const turn = buildTurn({ pending, messageOnly, chatLevel, uploadedDocuments, collections });
      let headers: Record<string, string>;
      try {
        headers = await environment.authHeader();
      } catch (error) {
        console.error("Failed to obtain the authentication header:", error);
        toast.error("Authentication failed. Please try again.");
        return;
      }
      const sent = engine.send(text, turn.attachments, {
        user: environment.userId,
        boxAddress: environment.boxAddress,
        enabledTools,
        vector: turn.vector,
        chatVectors: turn.chatVectors,
        headers,
      });
      if (!sent) {
        toast.error(waitMessage);
        return;
      }
      // Only what went with the turn is cleared: anything added while the header was fetched stays.
      const sentUrls = new Set(sentPending.map((attachment) => attachment.url));
      updatePending((list) => list.filter((attachment) => !sentUrls.has(attachment.url)));
      for (const url of sentUrls) untrackAttachment(url);
      setMessageOnly((list) => list.filter((id) => !sentMessageOnly.includes(id)));
      if (textArea.current?.value === text) clearDraft();
      if (window.innerWidth > narrowWindowPx) textArea.current?.focus();
    } finally {
      submitting.current = false;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (busy) toast.error(waitMessage);
    else void submit();
  };

  const showSuggestions = messages.length === 0 && pending.length === 0 && uploadQueue.length === 0 && status === "ready";

  return (
    <Tooltip.Provider delayDuration={300}>
      <div data-testid="message-composer" className="relative flex w-full flex-col gap-3">
        <ConversationDocuments
          documentIds={uploadedDocuments}
          collections={temporaryCollections}
          onRemove={(id) => setUploadedDocuments((ids) => ids.filter((entry) => entry !== id))}
        />
        {showSuggestions && <SuggestedActions onPick={setInput} />}
        <PreviewRow
          pending={pending}
          uploadQueue={uploadQueue}
          messageOnly={messageOnly}
          collections={collections}
          records={records}
          tracked={tracked}
          onRemovePending={removePending}
          onRemoveMessageOnly={(id) => setMessageOnly((list) => list.filter((entry) => entry !== id))}
        />
        <input ref={documentPicker} type="file" multiple accept={documentAccept} data-testid="document-picker" className="hidden" onChange={(event) => pickFiles(event, "documents")} tabIndex={-1} />
        <input ref={imagePicker} type="file" multiple accept={imageAccept} data-testid="image-picker" className="hidden" onChange={(event) => pickFiles(event, "images")} tabIndex={-1} />
        <div className="flex flex-col rounded-2xl border bg-gray-50 p-2">
          <textarea
            ref={textArea}
            data-testid="multimodal-input"
            placeholder="Come posso aiutarti oggi?"
            value={input}
            rows={1}
            autoFocus
            onChange={(event) => setInput(event.target.value)}
            onKeyDown={onKeyDown}
            className="max-h-[200px] min-h-[24px] w-full resize-none overflow-y-auto bg-transparent px-1 text-base outline-none"
          />
          <div className="flex items-center justify-between pt-1">
            <div className="flex items-center gap-1">
              <ToolsPopover switches={tools.switches} availability={tools.availability} loading={tools.userSettingsLoading} onToggle={tools.toggle} />
              <button type="button" aria-label="Attach file" disabled={busy} onClick={() => documentPicker.current?.click()} className="rounded-md p-1.5 hover:bg-gray-100 disabled:opacity-50">
                <Paperclip className="size-4" />
              </button>
              <button type="button" aria-label="Add image" disabled={busy} onClick={() => imagePicker.current?.click()} className="rounded-md p-1.5 hover:bg-gray-100 disabled:opacity-50">
                <ImagePlus className="size-4" />
              </button>
              <ContextPopover
                disabled={busy}
                collections={collections}
                messageOnly={messageOnly}
                chatLevel={chatLevel}
                onToggle={toggleContext}
                onDone={() => textArea.current?.focus()}
              />
            </div>
            <div className="flex items-center gap-1">
              {/* A streaming answer can be stopped too; the send button stays for the next turn. */}
              {status === "streaming" && <StopButton onStop={() => engine.stop()} />}
              {status === "submitted" ? <StopButton onStop={() => engine.stop()} /> : <SendButton state={sendState} onSend={() => void submit()} />}
            </div>
          </div>
        </div>
      </div>
    </Tooltip.Provider>
  );
}

const MemoizedInput = memo(PureMultimodalInput);

/** The composer of a chat: text, tools, context and attachments of the next turn. */
export function MessageComposer(props: MessageComposerProps) {
  const environment = useAppComposerEnvironment();
  // Queued uploads, picked context and tracked documents belong to one chat: another chat starts afresh.
  return <MemoizedInput key={props.chatId} {...props} environment={environment} />;
}
