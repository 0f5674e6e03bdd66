import type { Attachment } from "../engine/types";

export const VECTOR_CONTEXT_TYPE = "application/x-vector-context";

export interface AttachmentTileInput {
  readonly attachment: Attachment;
  readonly isUploading: boolean;
  readonly status?: string;
  readonly statusMessage?: string;
  readonly progress?: number;
  readonly wsStatus?: string;
}

export type TileTheme = "red" | "purple" | "green" | "blue" | "amber" | "grey";
export type TileContent = "spinner" | "image" | "none" | "pdf" | "vector" | "file";

export interface AttachmentTile {
  /** The state the tile shows; undefined when neither the status nor the item says. */
  readonly state: string | undefined;
  readonly graphProcessing: boolean;
  readonly theme: TileTheme;
  readonly pulsing: boolean;
  readonly content: TileContent;
  /** Width of the progress bar in percent, or undefined when no bar is drawn. */
  readonly progressBar: number | undefined;
  readonly dot: "green" | "red" | undefined;
  readonly caption: string;
}

const GRAPH_WORDS = ["graph", "knowledge", "entities", "relationships"];

function effectiveState({ attachment, status, statusMessage, wsStatus }: AttachmentTileInput): string | undefined {
  const ws = wsStatus ?? "";
  if (
    status === "completed" ||
    ws === "graphrag_completed" ||
    ws.startsWith("summary_") ||
    (ws === "completed" && (statusMessage ?? "").toLowerCase().includes("completed"))
  ) {
    return "completed";
  }
  if (status === "error") return "error";
  const type = attachment.contentType;
  if (!type || type.startsWith("image/") || type.includes("vector")) return status;
  return "processing";
}

function captionOf({ name = "", contentType }: Attachment): string {
  if (contentType === VECTOR_CONTEXT_TYPE) return name.replace(/^Document: /, "");
  const last = name.split("/").pop() ?? "";
  const stem = last.split(".")[0];
  return stem === "" ? name : stem;
}

function themeOf(state: string | undefined, input: AttachmentTileInput, graphProcessing: boolean, uploading: boolean): TileTheme {
  if (state === "error") return "red";
  if (state === "completed") return input.attachment.contentType === VECTOR_CONTEXT_TYPE ? "purple" : "green";
  if (graphProcessing) return "purple";
  if (state === "processing") return "blue";
  if (uploading) return "amber";
  return "grey";
}

function contentOf(contentType: string | undefined, url: string, busy: boolean): TileContent {
  if (busy) return "spinner";
  if (contentType?.startsWith("image/")) return url.startsWith("vector://") ? "none" : "image";
  if (contentType?.includes("pdf")) return "pdf";
  if (contentType === VECTOR_CONTEXT_TYPE) return "vector";
  return "file";
}

/** How an attachment tile looks for the given item and processing status. */
export function attachmentTile(input: AttachmentTileInput): AttachmentTile {
  const state = effectiveState(input);
  const message = (input.statusMessage ?? "").toLowerCase();
  const graphProcessing =
    state === "processing" && ((input.wsStatus ?? "").startsWith("graphrag_") || GRAPH_WORDS.some((word) => message.includes(word)));
  const uploading = input.isUploading || state === "uploading";
  const busy = state === "processing" || uploading;
  const progress = input.progress ?? 0;
  return {
    state,
    graphProcessing,
    theme: themeOf(state, input, graphProcessing, uploading),
    pulsing: busy,
    content: contentOf(input.attachment.contentType, input.attachment.url, busy),
    progressBar: busy && progress > 0 ? Math.min(100, progress) : undefined,
    dot: state === "completed" ? "green" : state === "error" ? "red" : undefined,
    caption: captionOf(input.attachment),
  };
}

/** Where an attached picture is loaded from: absolute web addresses as they are, others on the appliance. */
export function imageSource(url: string, boxAddress: string): string {
  if (/^https?:\/\//i.test(url)) return url;
  return boxAddress + (url.startsWith("/") ? url : `/${url}`);
}
