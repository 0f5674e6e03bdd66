import * as Dialog from "@radix-ui/react-dialog";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useDropzone } from "react-dropzone";
import { useItemAccess } from "../../chat/share";
import { useParams } from "react-router";
import { openUrl } from "../../core/host/bridge";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { NoneFallback } from "../../core/ui/NoneFallback";
import { useDocumentAttachmentStatus } from "../status/useDocumentAttachmentStatus";
import { FileProgress, FileProgressPlaceholder } from "./FileProgress";
import { readFolderEntries, readStats } from "./folderEntries";
import { GraphRAGCard } from "../graph/GraphRAGCard";
import { graphStatusOf } from "../graph/graphSummary";
import { STATUS_POLL_MS } from "../graph/useGraphAnalysis";
import { calculateUnifiedFileStats, isAnalysisRunning } from "./fileStats";
import { folderInCollection, listingFolder } from "./folderPath";
import { filterByName, mergeFileList, sortFileList } from "./mergedList";
import { usePageEnvironment } from "./pageEnvironment";
import { UploadPopover } from "./UploadPopover";
import { UploadSummary } from "./UploadSummary";
import { UploadProvider, useUploads } from "./useEnhancedUpload";
import { VectorBreadcrumb } from "./VectorBreadcrumb";
import { VectorFileList } from "./VectorFileList";
import { VectorHeader } from "./VectorHeader";
import { useSocketConnected } from "./useSocketConnected";
import { listenForRefresh } from "./vectorRefresh";

const LISTING_REFRESH_MS = 3000;
const POLL_MS = 5000;
/** Statuses of the collection's own analysis messages that end a run ("graphrag_completed" is kept as "completed"). */
const ANALYSIS_FINISHED = new Set(["completed", "summary_completed"]);
const MISSING_FOR_UPLOAD = "Please enter a collection name and select some files or a folder.";

function PagePlaceholder() {
  return (
    <div aria-busy="true" data-testid="vector-loading" className="flex h-full flex-col">
      <div className="h-[60px] border-b border-gray-100" />
      <div className="flex flex-col gap-4 p-6">
        <FileProgressPlaceholder />
        <div className="h-10 animate-pulse rounded bg-gray-100" />
        <CardPlaceholders />
      </div>
    </div>
  );
}

function CardPlaceholders() {
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3">
      {[0, 1, 2, 3].map((i) => (
        <div key={i} className="h-28 animate-pulse rounded-lg bg-gray-100" />
      ))}
    </div>
  );
}

function openFile(url: string) {
  openUrl(url).catch(() => window.open(url, "_blank", "noopener,noreferrer"));
}

function VectorPage({ vector }: { vector: CollectionRecord }) {
  const collectionId = vector.id;
  const utils = useTRPCUtils();
  const env = usePageEnvironment();
  const uploads = useUploads();
  const { uploadState, uploadFiles, reconcile, retryUpload, removeFromLocalStorage } = uploads;
  const [folder, setFolder] = useState(vector.folder ?? "");
  const [search, setSearch] = useState("");
  const [missingDialog, setMissingDialog] = useState(false);

  const listingInput = { collection: collectionId, folder: listingFolder(collectionId, folder) };
  // Coming back to the page always shows the appliance's current state.
  // Without a socket, files still being processed are followed by asking again.
  const socketConnected = useSocketConnected(env.socket);
  const [filesBusy, setFilesBusy] = useState(false);
  const poll = { refetchOnMount: "always" as const, refetchInterval: !socketConnected && filesBusy ? POLL_MS : (false as const) };
  const listing = useQuery("vector.getFolderAndFile", listingInput, poll);
  const stats = useQuery("vector.getStats", collectionId, poll);
  // The card polls the analysis status, but it is off the page while an analysis runs: the page
  // follows the run itself, and the analysis messages of this collection end it at once.
  const graph = useQuery("vector.getGraphRAGStatus", collectionId, {
    refetchInterval: (query) => (isAnalysisRunning(graphStatusOf(query.state.data)) ? STATUS_POLL_MS : false),
  });
  const { attachmentStatuses, clearAllStatuses } = useDocumentAttachmentStatus(env.socket, { perFrame: true });
  const analysisMessage = Object.hasOwn(attachmentStatuses, collectionId) ? attachmentStatuses[collectionId] : undefined;
  const analysisFinishedAt = analysisMessage && ANALYSIS_FINISHED.has(analysisMessage.wsStatus) ? analysisMessage.timestamp : null;
  useEffect(() => {
    if (analysisFinishedAt === null) return;
    void utils.invalidate("vector.getGraphRAGStatus", collectionId);
    void utils.invalidate("vector.getGraphRAGSummary", collectionId);
  }, [analysisFinishedAt, utils, collectionId]);

  const refreshAll = useCallback(() => {
    void utils.invalidate("vector.getFolderAndFile");
    void utils.invalidate("vector.getStats", collectionId);
  }, [utils, collectionId]);

  useEffect(() => {
    const { socket } = env;
    if (!socket) return;
    const stop = listenForRefresh(socket, collectionId, (refresh) => {
      refreshAll();
      if (refresh === "listingAndGraph") {
        void utils.invalidate("vector.getGraphRAGStatus", collectionId);
        void utils.invalidate("vector.getGraphRAGSummary", collectionId);
      }
    });
    // Messages sent while the socket is away are lost: the listing is the truth until it is back.
    const resync = () => {
      clearAllStatuses();
      refreshAll();
    };
    socket.on("disconnect", resync);
    socket.on("connect", resync);
    return () => {
      stop();
      socket.off("disconnect", resync);
      socket.off("connect", resync);
    };
  }, [env, collectionId, utils, refreshAll, clearAllStatuses]);

  // Uploaded files show up in the listing: fetch it again at most every few seconds during a run, and at its end.
  // Failures too: a file whose answer was lost on the way is there, and is then not sent twice.
  const { uploadedFiles, failedFiles, isUploading } = uploads.uploadState;
  const lastRefresh = useRef(0);
  useEffect(() => {
    if (uploadedFiles + failedFiles === 0) return;
    const wait = isUploading ? Math.max(0, lastRefresh.current + LISTING_REFRESH_MS - Date.now()) : 0;
    const timer = setTimeout(() => {
      lastRefresh.current = Date.now();
      refreshAll();
    }, wait);
    return () => clearTimeout(timer);
  }, [uploadedFiles, failedFiles, isUploading, refreshAll]);

  const serverEntries = useMemo(() => readFolderEntries(listing.data), [listing.data]);
  const firstLoadDone = !listing.isPending && !stats.isPending;
  // The page placeholder covers the first load only: a folder opened later keeps the header,
  // search and breadcrumb, and only its file area waits.
  const [pageShown, setPageShown] = useState(false);
  if (firstLoadDone && !pageShown) setPageShown(true);

  useEffect(() => {
    if (firstLoadDone && listing.isSuccess) reconcile(serverEntries);
  }, [firstLoadDone, listing.isSuccess, serverEntries, reconcile]);

  // Stamped once per upload id, for as long as the page is open.
  const [firstSeenTimes] = useState(() => new Map<string, number>());
  const firstSeen = useCallback(
    (id: string) => {
      if (!firstSeenTimes.has(id)) firstSeenTimes.set(id, Date.now());
      return firstSeenTimes.get(id) ?? 0;
    },
    [firstSeenTimes],
  );

  const { currentlyUploading, completedFiles, failedFilesList } = uploadState;
  const merged = useMemo(
    () =>
      mergeFileList({
        collectionId,
        folder,
        localItems: [...currentlyUploading, ...completedFiles, ...failedFilesList],
        serverEntries,
        firstSeen,
      }),
    [collectionId, folder, currentlyUploading, completedFiles, failedFilesList, serverEntries, firstSeen],
  );
  const shown = useMemo(() => sortFileList(filterByName(merged, search)), [merged, search]);
  const retryable = useMemo(() => new Set(failedFilesList.filter((item) => item.file).map((item) => item.id)), [failedFilesList]);
  const graphStatus = graphStatusOf(graph.data);
  const unified = useMemo(
    () => calculateUnifiedFileStats(merged, attachmentStatuses, readStats(stats.data), graphStatus),
    [merged, attachmentStatuses, stats.data, graphStatus],
  );

  if (filesBusy !== unified.showProgress) setFilesBusy(unified.showProgress);

  const startUpload = useCallback(
    (files: File[]) => {
      if (!collectionId || files.length === 0 || !env.applianceAddress) {
        setMissingDialog(true);
        return;
      }
      uploadFiles(collectionId, files, env.applianceAddress, env.token);
    },
    [collectionId, env.applianceAddress, env.token, uploadFiles],
  );
  // Viewers of a shared collection see its files but add none.
  const access = useItemAccess({ id: collectionId, table: "vector" });
  const readOnly = access.known && !access.canEdit;
  const dropzone = useDropzone({ onDrop: startUpload, noClick: true, noKeyboard: true, disabled: readOnly });

  const openFolder = useCallback((path: string) => {
    setFolder(path);
    setSearch("");
  }, []);
  const retry = useCallback((id: string) => void retryUpload(id), [retryUpload]);

  const segments = serverEntries[0]?.parentSegments?.length
    ? serverEntries[0].parentSegments
    : folderInCollection(collectionId, folder).split("/").filter(Boolean);

  if (!pageShown) return <PagePlaceholder />;

  const emptyFolder = shown.length === 0 && search === "" && !listing.isError;
  return (
    <div className="flex h-full flex-col" data-screen="PageVector">
      <VectorHeader vector={vector} readOnly={readOnly} />
      <div {...dropzone.getRootProps({ className: "relative min-h-0 flex-1 overflow-auto" })}>
        <input {...dropzone.getInputProps()} data-testid="drop-input" />
        {dropzone.isDragActive && (
          <div className="pointer-events-none absolute inset-2 z-10 flex items-center justify-center rounded-xl border-2 border-dashed border-blue-400 bg-blue-50/80 text-blue-700">
            Drop files or folders to upload
          </div>
        )}
        <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
          {stats.isPending ? <FileProgressPlaceholder /> : unified.showProgress && <FileProgress figures={unified.figures} />}
          {unified.showGraphCard && <GraphRAGCard collectionId={collectionId} />}
          {segments.length > 0 && <VectorBreadcrumb collectionName={vector.name} segments={segments} onOpen={openFolder} />}
          <div className="flex items-center gap-2">
            <input
              type="search"
              aria-label="Cerca un file"
              placeholder="Cerca un file"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              className="min-w-0 flex-1 rounded-md border border-gray-200 px-3 py-2 text-sm outline-none focus:border-blue-500"
            />
            {!readOnly && <UploadPopover onFiles={startUpload} />}
          </div>
          <UploadSummary />
          {listing.isError && (
            <div role="alert" className="flex items-center gap-3 rounded-md border border-red-200 bg-red-50 p-3 text-sm text-red-700">
              Could not load the files: {listing.error.message}
              <button type="button" onClick={() => void listing.refetch()} disabled={listing.isFetching} className="ml-auto rounded px-2 py-1 hover:bg-red-100 disabled:opacity-50">
                Retry
              </button>
            </div>
          )}
          {listing.isPending ? (
            <CardPlaceholders />
          ) : emptyFolder ? (
            <div className="flex flex-col items-center gap-3 rounded-lg border border-dashed border-gray-300 p-10 text-center">
              <p className="font-medium">No files uploaded yet</p>
              <p className="max-w-md text-sm text-gray-500">Start by uploading documents to analyze. You can upload PDFs, Word documents, images, and more.</p>
              {!readOnly && <UploadPopover onFiles={startUpload} testId="empty-upload" />}
            </div>
          ) : (
            <VectorFileList
              entries={shown}
              statuses={attachmentStatuses}
              retryable={retryable}
              address={env.applianceAddress}
              onOpenFolder={openFolder}
              onOpenFile={openFile}
              onRetry={retry}
              onDismiss={removeFromLocalStorage}
            />
          )}
          <p className="text-xs text-gray-500" data-testid="file-count">
            {shown.length} {shown.length === 1 ? "file" : "files"}
            {search !== "" && ` (filtered from ${merged.length})`}
          </p>
        </div>
      </div>
      <Dialog.Root open={missingDialog} onOpenChange={setMissingDialog}>
        <Dialog.Portal>
          <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
          <Dialog.Content className="fixed left-1/2 top-1/2 z-50 w-[min(90vw,420px)] -translate-x-1/2 -translate-y-1/2 rounded-lg bg-white p-5 shadow-xl">
            <Dialog.Title className="font-medium">Upload</Dialog.Title>
            <Dialog.Description className="mt-2 text-sm text-gray-600">{MISSING_FOR_UPLOAD}</Dialog.Description>
            <Dialog.Close className="mt-4 rounded-md bg-gray-900 px-3 py-1.5 text-sm text-white">OK</Dialog.Close>
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </div>
  );
}

/** The knowledge base page of one collection ("/dc/vector/:vectorId"). */
export function PageVector() {
  const { vectorId = "" } = useParams();
  const vector = useQuery("vector.get", vectorId);
  if (vector.isPending) return <PagePlaceholder />;
  if (!vector.data?.id) return <NoneFallback type="Vector" />;
  return (
    <UploadProvider collectionId={vector.data.id}>
      <VectorPage key={vector.data.id} vector={vector.data} />
    </UploadProvider>
  );
}

export { PageVector as VectorPage };
