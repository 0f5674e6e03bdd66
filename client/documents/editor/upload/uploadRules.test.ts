import { describe, expect, it } from "vitest";
import { checkFiles, formatFileSize, limitsText, uploadedImage, uploadSettings } from "./uploadRules";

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
});
