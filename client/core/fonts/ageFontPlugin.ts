import type { Plugin } from "vite";
import { ageFontFiles } from "./ageFont.ts";

const types: Record<string, string> = { woff2: "font/woff2", woff: "font/woff", ttf: "font/ttf", eot: "application/vnd.ms-fontobject" };

/** Serves the "Age" face under /font/ in development and writes it into the build. */
export function ageFontPlugin(): Plugin {
  let files: Record<string, Uint8Array> | undefined;
  const load = () => (files ??= ageFontFiles());
  return {
    name: "veltrium-age-font",
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const name = req.url?.split("?")[0].slice(1) ?? "";
        const file = load()[name];
        if (!file) return next();
        res.setHeader("content-type", types[name.split(".").pop() ?? ""] ?? "application/octet-stream");
        res.end(file);
      });
    },
    generateBundle() {
      for (const [fileName, source] of Object.entries(load())) this.emitFile({ type: "asset", fileName, source });
    },
  };
}
