import * as Dialog from "@radix-ui/react-dialog";
import { CheckCircle, Download, LoaderCircle, X } from "lucide-react";
import { motion } from "motion/react";
import { PHASE_TEXT, formatPercent, formatSizes } from "./updateTypes";
import { useUpdateNotification, type UpdateHost } from "./useUpdateNotification";
import type { TitledToast } from "../../core/ui/toast";
import "./update.css";

type Props = { host?: UpdateHost; notify?: (toast: TitledToast) => unknown };

/** The update prompt of the main layout: floating button, then a card through download, install and restart. */
export function UpdateNotification({ host, notify }: Props) {
  const { status, progress, downloading, phase, ready, open, setOpen, download, restart } = useUpdateNotification(
    host,
    notify,
  );
  if (!status?.available) return null;
  const sizes = progress && formatSizes(progress);

  return (
    <>
      {!open && (
        <motion.button
          type="button"
          initial={{ scale: 0, opacity: 0 }}
          animate={{ scale: 1, opacity: 1 }}
          onClick={() => setOpen(true)}
          className="fixed right-4 bottom-4 z-40 flex items-center gap-2 rounded-full bg-blue-600 px-4 py-3 text-sm font-medium text-white shadow-lg hover:bg-blue-700 focus-visible:ring-2 focus-visible:ring-blue-300 focus-visible:outline-none"
        >
          <Download className="size-4" aria-hidden />
          Update Available
        </motion.button>
      )}
      <Dialog.Root open={open} onOpenChange={setOpen}>
        <Dialog.Portal>
          <Dialog.Overlay className="update-overlay fixed inset-0 z-50 bg-black/50 backdrop-blur-sm" />
          <Dialog.Content
            aria-describedby="update-description"
            className="update-card fixed top-1/2 left-1/2 z-50 w-[calc(100%-2rem)] max-w-[28rem] -translate-x-1/2 -translate-y-1/2 rounded-xl bg-white p-6 shadow-xl"
          >
            <Dialog.Close
              aria-label="Close"
              className="absolute top-3 right-3 rounded p-1 text-gray-500 hover:bg-gray-100 hover:text-gray-800"
            >
              <X className="size-4" aria-hidden />
            </Dialog.Close>
            <div className="mb-4 flex items-center gap-3">
              {ready ? (
                <CheckCircle className="size-8 text-green-600" aria-hidden />
              ) : downloading ? (
                <LoaderCircle className="size-8 animate-spin text-blue-600" aria-hidden />
              ) : (
                <Download className="size-8 text-blue-600" aria-hidden />
              )}
              <div>
                <Dialog.Title className="text-lg font-semibold">{ready ? "Update Ready" : "Update Available"}</Dialog.Title>
                <Dialog.Description id="update-description" className="text-sm text-gray-600">
                  {ready
                    ? "The update has been downloaded and is ready to install."
                    : `Version ${status.version} is available for download.`}
                </Dialog.Description>
              </div>
            </div>
            {!ready && status.body !== "" && (
              <div className="mb-4 rounded-lg bg-gray-100 p-3 text-sm">
                <h3 className="mb-1 font-medium">What&apos;s New:</h3>
                <p className="whitespace-pre-wrap text-gray-700">{status.body}</p>
              </div>
            )}
            {phase === "downloading" && progress && (
              <div className="mb-4 space-y-2 text-sm">
                <div className="flex justify-between">
                  <span>Downloading update...</span>
                  <span>{formatPercent(progress.progress)}</span>
                </div>
                <div
                  role="progressbar"
                  aria-label="Download progress"
                  aria-valuemin={0}
                  aria-valuemax={100}
                  aria-valuenow={progress.progress}
                  className="h-2 overflow-hidden rounded-full bg-gray-200"
                >
                  <div className="h-full bg-blue-600 transition-all" style={{ width: `${progress.progress}%` }} />
                </div>
                {sizes && <p className="text-gray-600">{sizes}</p>}
              </div>
            )}
            {ready && (
              <div className="mb-4 rounded-lg bg-green-50 p-3 text-sm text-green-800">
                The update has been downloaded successfully. Restart the application to complete the installation.
              </div>
            )}
            <div className="flex gap-2">
              {phase ? (
                <button
                  type="button"
                  disabled
                  className="flex w-full items-center justify-center gap-2 rounded-md bg-blue-600 px-4 py-2 text-sm text-white opacity-70"
                >
                  <LoaderCircle className="size-4 animate-spin" aria-hidden />
                  {PHASE_TEXT[phase]}
                </button>
              ) : (
                <>
                  <button
                    type="button"
                    onClick={() => setOpen(false)}
                    className="flex-1 rounded-md border border-gray-300 px-4 py-2 text-sm hover:bg-gray-50"
                  >
                    {ready ? "Restart Later" : "Later"}
                  </button>
                  <button
                    type="button"
                    onClick={ready ? restart : download}
                    className="flex-1 rounded-md bg-blue-600 px-4 py-2 text-sm text-white hover:bg-blue-700"
                  >
                    {ready ? "Restart Now" : "Download Update"}
                  </button>
                </>
              )}
            </div>
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </>
  );
}
