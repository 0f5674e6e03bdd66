// The display face served as "Age" at /font/Age-Normal.{eot,woff2,woff,ttf}: Michroma (SIL Open
// Font License 1.1) from @fontsource/michroma, Latin subset. The TrueType and EOT forms are made
// from the WOFF file.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { woffToSfnt } from "./woffToSfnt.ts";

const require = createRequire(import.meta.url);

export function ageFontFiles(): Record<string, Uint8Array> {
  const dir = join(dirname(require.resolve("@fontsource/michroma/package.json")), "files");
  const woff = readFileSync(join(dir, "michroma-latin-400-normal.woff"));
  const woff2 = readFileSync(join(dir, "michroma-latin-400-normal.woff2"));
  const ttf = woffToSfnt(woff);
  const ttf2eot = require("ttf2eot") as (ttf: Uint8Array) => Uint8Array;
  return {
    "font/Age-Normal.woff2": woff2,
    "font/Age-Normal.woff": woff,
    "font/Age-Normal.ttf": ttf,
    "font/Age-Normal.eot": ttf2eot(ttf),
  };
}
