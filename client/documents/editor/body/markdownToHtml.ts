// Markdown bodies (documents written before this editor, or by generation) become HTML on load.

const escapeHtml = (text: string) =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

/** A private-use character standing for a code span while the other rules run. */
const mark = "\uE000";

/**
 * Inline code first, kept out of every later rule (a mark character in the text itself is set
 * aside the same way, so it cannot pose as one); then bold, italic, strike, images, links.
 */
function inline(raw: string): string {
  const codes: string[] = [];
  let text = escapeHtml(raw).replace(/`([^`]+)`|\uE000/g, (found: string, code?: string) => {
    codes.push(code === undefined ? found : `<code>${code}</code>`);
    return `${mark}${codes.length - 1}${mark}`;
  });
  text = text
    .replace(/\*\*(.+?)\*\*|__(.+?)__/g, (_, a?: string, b?: string) => `<strong>${a ?? b}</strong>`)
    .replace(/\*(.+?)\*|\b_(.+?)_\b/g, (_, a?: string, b?: string) => `<em>${a ?? b}</em>`)
    .replace(/~~(.+?)~~/g, "<s>$1</s>")
    .replace(/!\[([^\]]*)\]\(([^)\s]+)\)/g, '<img src="$2" alt="$1">')
    .replace(/\[([^\]]+)\]\(([^)\s]+)\)/g, '<a href="$2">$1</a>');
  return text.replace(new RegExp(`${mark}(\\d+)${mark}`, "g"), (_, index: string) => codes[Number(index)]);
}

const fence = /^```(\w+)?\s*$/;

export function convertMarkdownToHtml(markdown: unknown): string {
  if (typeof markdown !== "string" || markdown === "") return "<p></p>";
  const blocks: string[] = [];
  let items: string[] = [];
  const closeList = () => {
    if (items.length) blocks.push(`<ul>${items.join("")}</ul>`);
    items = [];
  };
  const lines = markdown.split(/\r?\n/);
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const opening = fence.exec(line.trim());
    if (opening) {
      const end = lines.findIndex((candidate, j) => j > i && candidate.trim() === "```");
      if (end !== -1) {
        closeList();
        const language = opening[1] ? ` class="language-${opening[1]}"` : "";
        blocks.push(`<pre><code${language}>${escapeHtml(lines.slice(i + 1, end).join("\n").trim())}</code></pre>`);
        i = end;
        continue;
      }
    }
    const heading = /^(#{1,6})\s+(.*)$/.exec(line);
    const item = /^\s*(?:[*-]|\d+\.)\s+(.*)$/.exec(line);
    const quote = /^>\s+(.*)$/.exec(line);
    if (item) {
      items.push(`<li>${inline(item[1].trim())}</li>`);
      continue;
    }
    closeList();
    if (heading) blocks.push(`<h${heading[1].length}>${inline(heading[2].trim())}</h${heading[1].length}>`);
    else if (quote) blocks.push(`<blockquote>${inline(quote[1].trim())}</blockquote>`);
    else if (line.trim() === "---") blocks.push("<hr>");
    else if (line.trim() !== "") blocks.push(`<p>${inline(line.trim())}</p>`);
  }
  closeList();
  return blocks.length ? blocks.join("\n") : "<p></p>";
}
