import * as Popover from "@radix-ui/react-popover";
import { FileUp, FolderUp, Upload } from "lucide-react";
import { useRef, useState, type ChangeEvent, type ReactNode } from "react";
import { Spinner } from "../../core/ui/Spinner";
import { useUploads } from "./useEnhancedUpload";

export const ACCEPTED_FILES = ".pdf,.doc,.docx,.txt,.html,.xml,.png,.jpg,.jpeg,.ppt,.pptx,.xls,.xlsx";

/** The folder picker attributes React does not know by name. */
const folderPicker = { webkitdirectory: "", directory: "" } as Record<string, string>;

function Choice({ icon, title, line, onChoose }: { icon: ReactNode; title: string; line: string; onChoose: () => void }) {
  return (
    <button type="button" onClick={onChoose} className="flex w-full items-center gap-3 rounded-md p-2 text-left hover:bg-gray-100">
      {icon}
      <span>
        <span className="block text-sm font-medium">{title}</span>
        <span className="block text-xs text-gray-500">{line}</span>
      </span>
    </button>
  );
}

/** "Upload Files": a small panel to pick single files or a whole folder. */
export function UploadPopover({ onFiles, testId = "upload" }: { onFiles: (files: File[]) => void; testId?: string }) {
  const { uploadState } = useUploads();
  const [open, setOpen] = useState(false);
  const filesInput = useRef<HTMLInputElement>(null);
  const folderInput = useRef<HTMLInputElement>(null);
  const { isUploading, currentlyUploading, totalFiles, uploadedFiles, failedFiles } = uploadState;

  const picked = (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    // The same folder may be chosen again later.
    event.target.value = "";
    setOpen(false);
    onFiles(files);
  };

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger asChild>
        <button type="button" data-testid={`${testId}-button`} className="flex shrink-0 items-center gap-2 rounded-md bg-gray-900 px-3 py-2 text-sm text-white hover:bg-gray-700">
          {isUploading ? (
            <>
              <Spinner className="size-4 text-white" />
              Uploading {Math.min(totalFiles, uploadedFiles + failedFiles + currentlyUploading.length)}/{totalFiles}
            </>
          ) : (
            <>
              <Upload className="size-4" />
              Upload Files
            </>
          )}
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content align="end" sideOffset={6} className="z-50 w-72 rounded-lg border border-gray-200 bg-white p-2 shadow-lg">
          <p className="px-2 py-1 text-xs font-medium text-gray-500">Choose upload method</p>
          <Choice icon={<FileUp className="size-5 text-blue-600" />} title="Select Files" line="Choose individual files" onChoose={() => filesInput.current?.click()} />
          <Choice icon={<FolderUp className="size-5 text-purple-600" />} title="Select Folder" line="Upload entire folder" onChoose={() => folderInput.current?.click()} />
          <p className="px-2 pt-2 text-xs text-gray-600">Supported formats: PDF, DOC, TXT, Images, and more</p>
        </Popover.Content>
      </Popover.Portal>
      <input ref={filesInput} type="file" multiple accept={ACCEPTED_FILES} hidden data-testid={`${testId}-files-input`} onChange={picked} />
      <input ref={folderInput} type="file" multiple hidden data-testid={`${testId}-folder-input`} onChange={picked} {...folderPicker} />
    </Popover.Root>
  );
}
