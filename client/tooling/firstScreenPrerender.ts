import { createElement, type ComponentType } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { runnerImport, type Plugin } from "vite";

const emptyRoot = '<div id="root"></div>';

/** The page with `markup` inside its empty `#root`; fails when the page has none. */
export function withRootMarkup(html: string, markup: string): string {
  if (!html.includes(emptyRoot)) throw new Error(`the page has no empty ${emptyRoot} to draw the first screen into`);
  return html.replace(emptyRoot, `<div id="root">${markup}</div>`);
}

/**
 * Writes the first screen into the built page, so the window shows it as soon as the page and its
 * style sheet are in, before the scripts have loaded and run; React then replaces it on its first
 * render with the same screen. `entry` exports `FirstConnectionScreen`; `define` are the build's
 * constants, which the screen's modules read.
 */
export function firstScreenPrerender(entry: string, define: Record<string, string>): Plugin {
  return {
    name: "veltrium-first-screen-prerender",
    apply: "build",
    transformIndexHtml: {
      order: "pre",
      async handler(html) {
        const { module } = await runnerImport<{ FirstConnectionScreen: ComponentType }>(entry, {
          configFile: false,
          define,
          logLevel: "error",
        });
        return withRootMarkup(html, renderToStaticMarkup(createElement(module.FirstConnectionScreen)));
      },
    },
  };
}
