import { NodeViewWrapper, ReactNodeViewRenderer, type ReactNodeViewProps } from "@tiptap/react";
import { ImageUp, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { openChooserEvent } from "../schema/imageUploadNode";
import { batchOutcome, checkFiles, formatFileSize, keepInDocument, limitsText, uploadSettings } from "./uploadRules";

type Upload = { id: number; file: File; progress: number; controller: AbortController };

function ImageUploadBlock({ editor, getPos }: ReactNodeViewProps) {
  const input = useRef<HTMLInputElement>(null);
  const [uploads, setUploads] = useState<Upload[]>([]);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    const surface = editor.view.dom;
    const open = (event: Event) => (event as CustomEvent<number>).detail === getPos() && input.current?.click();
    surface.addEventListener(openChooserEvent, open);
    return () => surface.removeEventListener(openChooserEvent, open);
  }, [editor, getPos]);

  const report = (message: string) => {
    console.error("Upload failed:", message);
    setFailure(message);
  };

  const start = async (files: File[]) => {
    setFailure(null);
    const problem = checkFiles(files);
    if (problem) return report(problem);
    const started = files.map((file, i) => ({ id: Date.now() + i, file, progress: 0, controller: new AbortController() }));
    setUploads(started);
    const settled = await Promise.allSettled(
      started.map((upload) =>
        keepInDocument(upload.file, (progress) => setUploads((all) => all.map((u) => (u.id === upload.id ? { ...u, progress } : u))), upload.controller.signal),
      ),
    );
    setUploads([]);
    const { images, failure } = batchOutcome(started.map((upload, i) => ({ name: upload.file.name, removed: upload.controller.signal.aborted, result: settled[i] })));
    if (failure) report(failure);
    const pos = getPos();
    if (images.length === 0 || pos === undefined) return;
    // With a failure the block stays after the pictures, showing it; otherwise the pictures take its place.
    const node = editor.state.doc.nodeAt(pos);
    const to = failure ? pos : pos + (node?.nodeSize ?? 1);
    editor.chain().focus().insertContentAt({ from: pos, to }, images).run();
  };

  /** Takes one file out of the batch: only its upload stops. */
  const remove = (upload: Upload) => {
    upload.controller.abort();
    setUploads((all) => all.filter((u) => u.id !== upload.id));
  };

  return (
    <NodeViewWrapper data-type="image-upload" className="my-3 rounded-lg border-2 border-dashed border-gray-300 p-4 text-center text-sm" contentEditable={false}>
      <input
        ref={input}
        type="file"
        hidden
        multiple
        accept={uploadSettings.accept}
        aria-label="Choose images"
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = "";
          if (files.length === 0) return report("No file selected");
          void start(files);
        }}
      />
      {uploads.length === 0 ? (
        <button
          type="button"
          className="w-full"
          onClick={() => input.current?.click()}
          onDragOver={(event) => event.preventDefault()}
          onDrop={(event) => {
            event.preventDefault();
            event.stopPropagation();
            void start(Array.from(event.dataTransfer.files));
          }}
        >
          <ImageUp aria-hidden className="mx-auto mb-2 size-6 text-gray-400" />
          <span className="font-medium text-blue-600">Click to upload</span> or drag and drop
          <span className="mt-1 block text-xs text-gray-500">{limitsText(uploadSettings)}</span>
        </button>
      ) : (
        <div className="space-y-2 text-left">
          {uploads.length > 1 && (
            <div className="flex justify-between text-xs text-gray-500">
              <span>Uploading {uploads.length} files</span>
              <button type="button" onClick={() => uploads.forEach(remove)}>
                Clear All
              </button>
            </div>
          )}
          {uploads.map((upload) => (
            <div key={upload.id} className="flex items-center gap-2">
              <span className="min-w-0 flex-1 truncate">{upload.file.name}</span>
              <span className="text-xs text-gray-500">{formatFileSize(upload.file.size)}</span>
              <span className="w-10 text-right text-xs">{upload.progress}%</span>
              <button type="button" aria-label={`Remove ${upload.file.name}`} onClick={() => remove(upload)}>
                <X className="size-4" />
              </button>
            </div>
          ))}
        </div>
      )}
      {failure && (
        <p role="alert" className="mt-2 text-xs text-red-600">
          {failure}
        </p>
      )}
    </NodeViewWrapper>
  );
}

export const imageUploadView = ReactNodeViewRenderer(ImageUploadBlock);
