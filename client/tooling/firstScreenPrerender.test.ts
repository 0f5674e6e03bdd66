// @vitest-environment node
import type { IndexHtmlTransformHook } from "vite";
import { describe, expect, it } from "vitest";
import { firstScreenPrerender, withRootMarkup } from "./firstScreenPrerender.ts";

describe("first screen written into the page", () => {
  it("draws the connection screen into the empty root, with the build's constants, before any script runs", async () => {
    const define = {
      __BUILD_INFO__: JSON.stringify({ version: "9.8.7", buildTime: "2026-01-02T03:04:05Z", buildCommit: "abcdef0123" }),
      __BUILD_SETTINGS__: JSON.stringify({ accountUrl: "http://a.test", boxHost: "box.test", logoUrl: "/brand.png" }),
    };
    const plugin = firstScreenPrerender(`${import.meta.dirname}/../app/health/GateScreen.tsx`, define);
    const hook = plugin.transformIndexHtml as { handler: IndexHtmlTransformHook };
    const page = '<body><div id="root"></div><script type="module" src="./main.tsx"></script></body>';
    const html = String(await hook.handler.call({} as never, page, { path: "/index.html", filename: "index.html" }));

    const root = html.slice(html.indexOf('<div id="root">'), html.indexOf("<script"));
    expect(root).toContain("<h1 class=\"text-lg font-semibold\">Connessione in corso...</h1>");
    expect(root).toContain('src="/brand.png"');
    expect(root).toContain("<span>v9.8.7</span>");
    expect(root).toContain("abcdef0");
    expect(root).not.toContain("2026");
  });

  it("refuses a page without an empty root rather than build one that shows nothing early", () => {
    expect(withRootMarkup('<div id="root"></div>', "<p>x</p>")).toBe('<div id="root"><p>x</p></div>');
    expect(() => withRootMarkup('<div id="app"></div>', "<p>x</p>")).toThrow(/no empty <div id="root"><\/div>/);
  });
});
