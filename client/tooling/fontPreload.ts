import type { HtmlTagDescriptor, Plugin } from "vite";

/** The Inter weights the connection and sign-in screens draw their text in. */
export const firstScreenWeights = [400, 500, 600] as const;

/**
 * The built Latin Inter files of the first screen's weights, in weight order. The other subsets and
 * weights stay on demand through their `unicode-range` faces.
 */
export function firstScreenFonts(fileNames: readonly string[]): string[] {
  return firstScreenWeights.flatMap((weight) =>
    fileNames.filter((name) => new RegExp(`(^|/)inter-latin-${weight}-normal-[\\w-]+\\.woff2$`).test(name)),
  );
}

/**
 * Preloads the first screen's fonts next to the entry script, so they are ready when the screen is
 * first laid out instead of being found by that layout and swapped in with a second one.
 */
export function fontPreload(): Plugin {
  return {
    name: "veltrium-font-preload",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, context): HtmlTagDescriptor[] {
        const files = firstScreenFonts(Object.keys(context.bundle ?? {}));
        return files.map((file) => ({
          tag: "link",
          attrs: { rel: "preload", as: "font", type: "font/woff2", crossorigin: "", href: `/${file}` },
          injectTo: "head",
        }));
      },
    },
  };
}
