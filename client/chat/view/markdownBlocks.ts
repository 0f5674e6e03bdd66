const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^ {0,3}([*+-]|\d{1,9}[.)])(\s|$)/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/m;
// HTML blocks of these kinds run across blank lines until their own end marker.
const LONG_HTML = /^ {0,3}<(!--|\?|![A-Za-z]|!\[CDATA\[|script|pre|style|textarea)/im;

/**
 * Cuts markdown into top-level pieces that render the same one by one as all
 * together, so a growing answer re-parses only its last piece. A cut falls
 * after a blank line, outside fenced code, before a line that is neither
 * indented nor a list item (lists stay whole: splitting one would change how
 * its items are spaced). Text with link or footnote definitions stays whole,
 * since a definition reaches every part of the text, and so does text with
 * HTML blocks that may run across blank lines.
 */
export function markdownBlocks(text: string): string[] {
  if (DEFINITION.test(text) || LONG_HTML.test(text)) return [text];
  const lines = text.split("\n");
  const blocks: string[] = [];
  let start = 0;
  let fence: string | null = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const marker = FENCE.exec(line)?.[1];
    if (fence !== null) {
      if (marker && marker[0] === fence[0] && marker.length >= fence.length && line.trim() === marker) fence = null;
      continue;
    }
    const previousBlank = i > start && lines[i - 1].trim() === "";
    if (previousBlank && line.trim() !== "" && !/^[ \t]/.test(line) && !LIST_ITEM.test(line)) {
      blocks.push(lines.slice(start, i).join("\n"));
      start = i;
    }
    if (marker) fence = marker;
  }
  blocks.push(lines.slice(start).join("\n"));
  return blocks;
}
