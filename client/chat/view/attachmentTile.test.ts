import { describe, expect, it } from "vitest";
import { attachmentTile, imageSource, type AttachmentTileInput } from "./attachmentTile";

const pdf = { name: "docs/Report.final.pdf", contentType: "application/pdf", url: "/files/r.pdf" };
const png = { name: "photo.png", contentType: "image/png", url: "/files/p.png" };
const vector = { name: "Document: Manuali", contentType: "application/x-vector-context", url: "vector://v1" };
const bare = { name: "notes", url: "/files/n" };

const tile = (input: Partial<AttachmentTileInput> & Pick<AttachmentTileInput, "attachment">) => attachmentTile({ isUploading: false, ...input });

describe("attachment tile state", () => {
  it.each([
    ["a completed status", { attachment: pdf, status: "completed" }, "completed"],
    ["graphrag_completed whatever the status", { attachment: pdf, status: "processing", wsStatus: "graphrag_completed" }, "completed"],
    ["any summary_ status", { attachment: pdf, status: "processing", wsStatus: "summary_progress" }, "completed"],
    ["completed with a completed message, any case", { attachment: pdf, wsStatus: "completed", statusMessage: "Processing COMPLETED" }, "completed"],
    ["completed without such a message", { attachment: pdf, wsStatus: "completed", statusMessage: "done" }, "processing"],
    ["an error status", { attachment: pdf, status: "error" }, "error"],
    ["a document still pending", { attachment: pdf, status: "pending" }, "processing"],
    ["a document with no status", { attachment: pdf }, "processing"],
    ["an image keeps its status", { attachment: png, status: "pending" }, "pending"],
    ["an image without status", { attachment: png }, undefined],
    ["a knowledge-base reference keeps its status", { attachment: vector, status: "uploading" }, "uploading"],
    ["an item without content type keeps its status", { attachment: bare, status: "processing" }, "processing"],
  ])("%s", (_name, input, state) => {
    expect(tile(input).state).toBe(state);
  });

  it.each([
    ["error", { attachment: pdf, status: "error" }, "red", false, "pdf"],
    ["completed reference", { attachment: vector, status: "completed" }, "purple", false, "vector"],
    ["completed document", { attachment: pdf, status: "completed" }, "green", false, "pdf"],
    ["graph work by raw status", { attachment: pdf, wsStatus: "graphrag_processing" }, "purple", true, "spinner"],
    ["graph work by message", { attachment: pdf, statusMessage: "Extracting Entities" }, "purple", true, "spinner"],
    ["processing", { attachment: pdf, status: "processing" }, "blue", true, "spinner"],
    ["uploading image", { attachment: png, isUploading: true }, "amber", true, "spinner"],
    ["idle image", { attachment: png }, "grey", false, "image"],
  ])("%s: theme, pulse and content", (_name, input, theme, pulsing, content) => {
    const result = tile(input);
    expect(result.theme).toBe(theme);
    expect(result.pulsing).toBe(pulsing);
    expect(result.content).toBe(content);
  });

  it("limits graph processing to the processing state", () => {
    expect(tile({ attachment: png, status: "pending", statusMessage: "knowledge graph" }).graphProcessing).toBe(false);
  });

  it.each([
    [{ attachment: pdf, status: "processing", progress: 150 }, 100],
    [{ attachment: pdf, status: "processing", progress: 0 }, undefined],
    [{ attachment: png, isUploading: true, progress: 30 }, 30],
    [{ attachment: pdf, status: "completed", progress: 60 }, undefined],
  ])("progress bar %#", (input, bar) => {
    expect(tile(input).progressBar).toBe(bar);
  });

  it.each([
    [{ attachment: pdf, status: "completed" }, "green"],
    [{ attachment: pdf, status: "error" }, "red"],
    [{ attachment: pdf, status: "processing" }, undefined],
  ])("corner dot %#", (input, dot) => {
    expect(tile(input).dot).toBe(dot);
  });

  it.each([
    [vector, "Manuali"],
    [{ ...vector, name: "Contratti" }, "Contratti"],
    [pdf, "Report"],
    [{ ...pdf, name: "a/b/.hidden" }, "a/b/.hidden"],
    [bare, "notes"],
    [{ ...pdf, name: undefined }, ""],
  ])("caption of %o", (attachment, caption) => {
    expect(tile({ attachment }).caption).toBe(caption);
  });

  it("draws nothing for a vector address and loads other pictures from the right place", () => {
    expect(tile({ attachment: { ...png, url: "vector://v1" } }).content).toBe("none");
    expect(imageSource("https://cdn.example/p.png", "http://box:3000")).toBe("https://cdn.example/p.png");
    expect(imageSource("/files/p.png", "http://box:3000")).toBe("http://box:3000/files/p.png");
    expect(imageSource("files/p.png", "http://box:3000")).toBe("http://box:3000/files/p.png");
  });
});
