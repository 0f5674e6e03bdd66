/** Control+B or Command+B, whatever else is held. */
export function isSidebarShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey">): boolean {
  return event.key.toLowerCase() === "b" && (event.ctrlKey || event.metaKey);
}
