// @vitest-environment node
import { describe, expect, it } from "vitest";
import { ageFontFiles } from "./ageFont";
import { tableChecksum, woffToSfnt } from "./woffToSfnt";

describe("Age font files", () => {
  const files = ageFontFiles();

  it("unpacks the WOFF into a font whose tables keep their checksums", () => {
    const ttf = Buffer.from(files["font/Age-Normal.ttf"]);
    const numTables = ttf.readUInt16BE(4);
    const tags: string[] = [];
    for (let i = 0; i < numTables; i++) {
      const record = 12 + i * 16;
      const tag = ttf.toString("latin1", record, record + 4);
      tags.push(tag);
      const offset = ttf.readUInt32BE(record + 8);
      const data = ttf.subarray(offset, offset + ttf.readUInt32BE(record + 12));
      // "head" holds the whole file's checksum adjustment, which its own checksum leaves out.
      if (tag !== "head") expect(tableChecksum(data), tag).toBe(ttf.readUInt32BE(record + 4));
    }
    expect(tags).toEqual(expect.arrayContaining(["cmap", "glyf", "head", "name", "OS/2"]));
  });

  it("wraps the TrueType font in an EOT header", () => {
    const eot = Buffer.from(files["font/Age-Normal.eot"]);
    expect(eot.readUInt32LE(0)).toBe(eot.length);
    expect(eot.readUInt16LE(34)).toBe(0x504c); // EOT magic number
    expect(eot.subarray(eot.length - files["font/Age-Normal.ttf"].length)).toEqual(Buffer.from(files["font/Age-Normal.ttf"]));
  });

  it("refuses a file that is not a WOFF font", () => {
    expect(() => woffToSfnt(new Uint8Array([1, 2, 3, 4]))).toThrow("not a WOFF font");
  });
});
