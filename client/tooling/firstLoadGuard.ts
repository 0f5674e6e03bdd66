import type { Plugin } from "vite";
import { areaLibrariesInFirstLoad, type ChunkInfo } from "./firstLoad.ts";

/** Fails the build when a library of one area would load before the first screen. */
export function firstLoadGuard(): Plugin {
  return {
    name: "veltrium-first-load-guard",
    apply: "build",
    generateBundle(_options, bundle) {
      const chunks: ChunkInfo[] = [];
      for (const output of Object.values(bundle)) {
        if (output.type === "chunk") {
          chunks.push({ fileName: output.fileName, isEntry: output.isEntry, imports: output.imports, moduleIds: output.moduleIds });
        }
      }
      const found = areaLibrariesInFirstLoad(chunks);
      if (found.length) {
        this.error(`area libraries in the first load; import them from the area's lazily loaded screens: ${found.join(", ")}`);
      }
    },
  };
}
