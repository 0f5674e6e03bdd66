import { describe, expect, it } from "vitest";
import { areaLibrariesInFirstLoad, firstLoadFiles, type ChunkInfo } from "./firstLoad";

const nm = (path: string) => `/repo/client/node_modules/${path}`;

// entry -> react, shared (static); entry ~> chat (dynamic), chat -> markdown (static from a lazy chunk).
const chunks: ChunkInfo[] = [
  { fileName: "index.js", isEntry: true, imports: ["react.js", "shared.js"], moduleIds: ["/repo/client/main.tsx"] },
  { fileName: "react.js", isEntry: false, imports: [], moduleIds: [nm("react/index.js")] },
  { fileName: "shared.js", isEntry: false, imports: ["react.js"], moduleIds: [nm("sonner/dist/index.mjs")] },
  { fileName: "chat.js", isEntry: false, imports: ["markdown.js", "shared.js"], moduleIds: ["/repo/client/chat/screens.tsx"] },
  { fileName: "markdown.js", isEntry: false, imports: [], moduleIds: [nm("react-markdown/lib/index.js"), nm("micromark-core-commonmark/index.js")] },
];

describe("first load", () => {
  it("follows static imports from the entry only", () => {
    expect(firstLoadFiles(chunks)).toEqual(["index.js", "react.js", "shared.js"]);
  });

  it("accepts a build whose area libraries load with their area", () => {
    expect(areaLibrariesInFirstLoad(chunks)).toEqual([]);
  });

  it.each<[string, string, string[]]>([
    ["an exact package name", nm("react-dropzone/dist/index.js"), ["react-dropzone (in shared.js)"]],
    ["a package family", nm("@tiptap/core/dist/index.js"), ["@tiptap/* (in shared.js)"]],
    ["a name prefix", nm("micromark-util-chunked/index.js"), ["micromark* (in shared.js)"]],
    ["a nested copy", nm("react-markdown/node_modules/remark-parse/lib/index.js"), ["react-markdown (in shared.js)", "remark-* (in shared.js)"]],
    ["a look-alike name", nm("motionless/index.js"), []],
  ])("reports %s pulled into a statically imported chunk", (_name, id, expected) => {
    const withLibrary = chunks.map((chunk) => (chunk.fileName === "shared.js" ? { ...chunk, moduleIds: [...chunk.moduleIds, id] } : chunk));
    expect(areaLibrariesInFirstLoad(withLibrary)).toEqual(expected);
  });
});
