// Which pictures load without a click: in chat answers, documents, link previews and plugin icons.
// Content can be steered by web pages and documents, and a picture address can carry what is on
// screen out to any host the moment it loads.

function originOf(url: URL): string {
  return `${url.protocol}//${url.host}`;
}

/** The host named by a picture address shown as a placeholder, or null when it loads at once: app origin and appliance only. */
export function blockedImageHost(src: string, boxAddress: string, page: string = window.location.href): string | null {
  let url: URL;
  try {
    url = new URL(src, page);
  } catch {
    return src;
  }
  if (originOf(url) === originOf(new URL(page))) return null;
  try {
    if (boxAddress && originOf(url) === originOf(new URL(boxAddress))) return null;
  } catch {
    // An appliance address that does not parse matches nothing.
  }
  return url.host || url.protocol;
}
