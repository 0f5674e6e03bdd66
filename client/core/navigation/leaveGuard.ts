// Which clicks would take the user off the current screen, so unsaved edits can be kept.

type Click = Pick<MouseEvent, "button" | "metaKey" | "ctrlKey" | "shiftKey" | "altKey" | "defaultPrevented">;

/**
 * The in-app address a click on `anchor` would open, when it leaves the current path; null for
 * clicks that stay, open elsewhere (new window, download, other origin) or are already handled.
 */
export function leavingTarget(click: Click, anchor: HTMLAnchorElement | null, here: { origin: string; pathname: string }): string | null {
  if (!anchor || click.defaultPrevented || click.button !== 0) return null;
  if (click.metaKey || click.ctrlKey || click.shiftKey || click.altKey) return null;
  if ((anchor.target && anchor.target !== "_self") || anchor.hasAttribute("download")) return null;
  const href = anchor.getAttribute("href");
  if (href === null) return null;
  const url = new URL(href, `${here.origin}${here.pathname}`);
  if (url.origin !== here.origin || url.pathname === here.pathname) return null;
  return `${url.pathname}${url.search}${url.hash}`;
}
