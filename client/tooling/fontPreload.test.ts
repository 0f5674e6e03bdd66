import { describe, expect, it } from "vitest";
import { firstScreenFonts } from "./fontPreload.ts";

describe("firstScreenFonts", () => {
  it("keeps only the Latin woff2 files of the first screen's weights, in weight order", () => {
    const files = [
      "assets/inter-latin-600-normal-LgqL8muc.woff2",
      "assets/inter-latin-400-normal-C38fXH4l.woff2",
      "assets/inter-latin-400-normal-C38fXH4l.woff",
      "assets/inter-latin-ext-400-normal-C1nco2VV.woff2",
      "assets/inter-cyrillic-500-normal-BasfLYem.woff2",
      "assets/inter-latin-300-normal-Dx0Fy4fw.woff2",
      "assets/inter-latin-700-normal-Yt3aPRUw.woff2",
      "assets/inter-latin-500-normal-Cerq10X2.woff2",
      "assets/index-DrLW03gV.js",
    ];
    expect(firstScreenFonts(files)).toEqual([
      "assets/inter-latin-400-normal-C38fXH4l.woff2",
      "assets/inter-latin-500-normal-Cerq10X2.woff2",
      "assets/inter-latin-600-normal-LgqL8muc.woff2",
    ]);
  });
});
