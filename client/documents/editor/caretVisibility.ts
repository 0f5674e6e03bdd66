/** How far to scroll so a caret below the visible area stands at half its height (0: stay). */
export function caretScroll(caret: { top: number; bottom: number }, view: { top: number; height: number }, pageHeight: number): number {
  if (pageHeight <= view.height || caret.bottom <= view.top + view.height) return 0;
  return caret.top - view.top - view.height / 2;
}
