// The image-upload block's limits, texts and outcome, apart from its drawing.

export const uploadSettings = { accept: "image/*", limit: 3, maxSize: 5 * 1024 * 1024 } as const;

export type UploadSettings = { accept: string; limit: number; maxSize: number };

const plural = (limit: number) => (limit === 1 ? "" : "s");
const megabytes = (bytes: number) => Math.round((bytes / (1024 * 1024)) * 100) / 100;

export const limitsText = ({ limit, maxSize }: UploadSettings) => `Maximum ${limit} file${plural(limit)}, ${megabytes(maxSize)}MB each.`;

export function formatFileSize(bytes: number): string {
  if (bytes <= 0) return "0 Bytes";
  const units = ["Bytes", "KB", "MB", "GB"];
  const index = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), units.length - 1);
  return `${parseFloat((bytes / 1024 ** index).toFixed(2))} ${units[index]}`;
}

/** The failure text for a choice of files, or null when they may be uploaded. */
export function checkFiles(files: readonly { size: number }[], settings: UploadSettings = uploadSettings): string | null {
  if (files.length === 0) return "No files to upload";
  if (files.length > settings.limit) return `Maximum ${settings.limit} file${plural(settings.limit)} allowed`;
  if (files.some((file) => file.size > settings.maxSize)) return `File size exceeds maximum allowed (${megabytes(settings.maxSize)}MB)`;
  return null;
}

/** The image that takes an uploaded file's place: alt and title are its name without extension. */
export function uploadedImage(name: string | undefined, src: string) {
  const title = name ? name.replace(/\.[^.]+$/, "") || name : "unknown";
  return { type: "image", attrs: { src, alt: title, title } };
}

/** One file of a batch once its upload settled; `removed` when the user took it out meanwhile. */
export type SettledUpload = { name: string; removed: boolean; result: PromiseSettledResult<string> };

/**
 * The pictures a batch yields and the failure to report: a removed file counts for nothing, the
 * others' results stay whatever happened to their neighbours.
 */
export function batchOutcome(uploads: readonly SettledUpload[]): { images: ReturnType<typeof uploadedImage>[]; failure: string | null } {
  const images: ReturnType<typeof uploadedImage>[] = [];
  let failure: string | null = null;
  for (const { name, removed, result } of uploads) {
    if (removed) continue;
    if (result.status === "fulfilled" && result.value) images.push(uploadedImage(name, result.value));
    else if (result.status === "fulfilled") failure ??= "Upload failed: No URL returned";
    else failure ??= result.reason instanceof Error && result.reason.message ? result.reason.message : "Upload failed";
  }
  return { images, failure };
}

export type UploadRoutine = (file: File, onProgress: (percent: number) => void, signal: AbortSignal) => Promise<string>;

export const readAsDataUrl = (file: File) =>
  new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("Upload failed"));
    reader.readAsDataURL(file);
  });

/**
 * The appliance has no image store for documents: the picture is kept inside the document as a
 * data address, after a progress run of 10 % every 500 ms.
 */
export const keepInDocument: UploadRoutine = async (file, onProgress, signal) => {
  if (file.size > uploadSettings.maxSize) throw new Error(`File size exceeds maximum allowed (${megabytes(uploadSettings.maxSize)}MB)`);
  for (let percent = 0; percent <= 100; percent += 10) {
    if (signal.aborted) throw new Error("Upload cancelled");
    onProgress(percent);
    if (percent < 100) await new Promise((resolve) => setTimeout(resolve, 500));
  }
  if (signal.aborted) throw new Error("Upload cancelled");
  return readAsDataUrl(file);
};
