// The document editor's page as the browser tests reach it.

export const documentSurface = (page) => page.getByRole("textbox", { name: "Main content area, start typing to enter text." });

/**
 * Selects from the start of the text `from` to the end of the text `to` in the document, as a drag
 * would; answers a point inside the selection's first line.
 */
export async function selectInDocument(page, from, to = from) {
  await documentSurface(page).focus();
  const at = await page.evaluate(
    ([first, last]) => {
      const find = (wanted) => {
        const walker = document.createTreeWalker(document.querySelector(".document-page"), NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const index = node.textContent.indexOf(wanted);
          if (index >= 0) return { node, index };
        }
        throw new Error(`no ${wanted} in the page`);
      };
      const start = find(first);
      const end = find(last);
      const range = document.createRange();
      range.setStart(start.node, start.index);
      range.setEnd(end.node, end.index + last.length);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      const box = range.getClientRects()[0];
      return { x: box.x + 4, y: box.y + box.height / 2 };
    },
    [from, to],
  );
  await page.waitForFunction((wanted) => String(getSelection()).startsWith(wanted), from);
  return at;
}
