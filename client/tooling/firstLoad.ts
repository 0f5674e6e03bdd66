// Which files the first screen loads, and whether a library that belongs to one area slipped in.
// The first load is the entry chunk plus every chunk it imports statically; everything reached
// only through a dynamic import arrives later, with the screen that needs it.

export type ChunkInfo = {
  fileName: string;
  isEntry: boolean;
  /** Chunks imported statically. */
  imports: readonly string[];
  moduleIds: readonly string[];
};

/** Libraries that only some areas use; none of them may load before the sign-in screen. */
export const areaLibraries = [
  "react-markdown",
  "remark-*",
  "micromark*",
  "mdast-util-*",
  "motion",
  "motion-dom",
  "framer-motion",
  "react-dropzone",
  "@tiptap/*",
  "prosemirror-*",
  "react-select",
];

function packagePattern(name: string): RegExp {
  const escaped = name.replace(/[.+?^${}()|[\]\\/]/g, "\\$&").replace(/\*/g, "[^/]*");
  return new RegExp(`/node_modules/${escaped}/`);
}

/** File names of the first load, entry first. */
export function firstLoadFiles(chunks: readonly ChunkInfo[]): string[] {
  const byName = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const files = chunks.filter((chunk) => chunk.isEntry).map((chunk) => chunk.fileName);
  for (let i = 0; i < files.length; i++) {
    for (const imported of byName.get(files[i])?.imports ?? []) {
      if (!files.includes(imported)) files.push(imported);
    }
  }
  return files;
}

/** One line per area library found in a chunk of the first load. */
export function areaLibrariesInFirstLoad(chunks: readonly ChunkInfo[], libraries: readonly string[] = areaLibraries): string[] {
  const patterns = libraries.map((name) => [name, packagePattern(name)] as const);
  const byName = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const found: string[] = [];
  for (const fileName of firstLoadFiles(chunks)) {
    const seen = new Set<string>();
    for (const id of byName.get(fileName)?.moduleIds ?? []) {
      for (const [name, pattern] of patterns) {
        if (!seen.has(name) && pattern.test(id.replace(/\\/g, "/"))) {
          seen.add(name);
          found.push(`${name} (in ${fileName})`);
        }
      }
    }
  }
  return found;
}
