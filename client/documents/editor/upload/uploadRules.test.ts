import { describe, expect, it } from "vitest";
import { batchOutcome, checkFiles, formatFileSize, limitsText, uploadedImage, uploadSettings, type SettledUpload } from "./uploadRules";

const MiB = 1024 * 1024;

describe("image-upload block rules", () => {
  it.each([
    [[], "No files to upload"],
    [[{ size: 1 }, { size: 1 }, { size: 1 }, { size: 1 }], "Maximum 3 files allowed"],
    [[{ size: 5 * MiB + 1 }], "File size exceeds maximum allowed (5MB)"],
    [[{ size: 5 * MiB }, { size: 0 }], null],
  ])("files %j → %s", (files, failure) => expect(checkFiles(files)).toBe(failure));

  it("speaks of one file in the singular", () => {
    expect(checkFiles([{ size: 1 }, { size: 1 }], { ...uploadSettings, limit: 1 })).toBe("Maximum 1 file allowed");
    expect(limitsText({ ...uploadSettings, limit: 1 })).toBe("Maximum 1 file, 5MB each.");
    expect(limitsText(uploadSettings)).toBe("Maximum 3 files, 5MB each.");
  });

  it.each([
    [0, "0 Bytes"],
    [1023, "1023 Bytes"],
    [1536, "1.5 KB"],
    [5 * MiB, "5 MB"],
    [1234567890, "1.15 GB"],
  ])("%d bytes read %s", (bytes, text) => expect(formatFileSize(bytes)).toBe(text));

  it.each([
    ["foto.vacanze.png", "foto.vacanze"],
    ["README", "README"],
    [undefined, "unknown"],
  ])("an upload of %s becomes an image titled %s", (name, title) =>
    expect(uploadedImage(name, "data:x")).toEqual({ type: "image", attrs: { src: "data:x", alt: title, title } }));

  const done = (name: string, src: string, removed = false): SettledUpload => ({ name, removed, result: { status: "fulfilled", value: src } });
  const failed = (name: string, message: string, removed = false): SettledUpload => ({ name, removed, result: { status: "rejected", reason: new Error(message) } });

  it.each<[string, SettledUpload[], string[], string | null]>([
    ["one of three removed: the other two become pictures", [done("a.png", "d:a"), failed("b.png", "Upload cancelled", true), done("c.png", "d:c")], ["a", "c"], null],
    ["all removed (Clear All): nothing, and no failure", [failed("a.png", "Upload cancelled", true), failed("b.png", "Upload cancelled", true)], [], null],
    ["removed after it finished: left out all the same", [done("a.png", "d:a", true), done("b.png", "d:b")], ["b"], null],
    ["one fails: the others stay, the failure is told", [done("a.png", "d:a"), failed("b.png", "disk full")], ["a"], "disk full"],
    ["one answers no address", [done("a.png", ""), done("b.png", "d:b")], ["b"], "Upload failed: No URL returned"],
  ])("%s", (_, uploads, titles, failure) => {
    const outcome = batchOutcome(uploads);
    expect(outcome.images.map((image) => image.attrs.title)).toEqual(titles);
    expect(outcome.failure).toBe(failure);
  });
});
