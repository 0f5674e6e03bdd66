// The prompt of a section: a document tree stored as JSON text, and the older forms it once had.

export type Mark = { type: string; attrs?: Record<string, unknown> };
export type Inline =
  | { type: "text"; text: string; marks?: Mark[] }
  | { type: "mention"; attrs: { id: string; label: string; mentionSuggestionChar: "@" } };
export type Block = { type: "paragraph" | "heading"; attrs?: { level: 3 | 4 }; content?: Inline[] };
export type PromptDoc = { type: "doc"; content: Block[] };

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

const emptyDoc = (): PromptDoc => ({ type: "doc", content: [{ type: "paragraph" }] });
const paragraph = (content: Inline[]): Block => (content.length ? { type: "paragraph", content } : { type: "paragraph" });
const mention = (id: string, label: string): Inline => ({ type: "mention", attrs: { id, label, mentionSuggestionChar: "@" } });

function inlineOf(node: Node, marks: Mark[]): Inline[] {
  if (node.nodeType === Node.TEXT_NODE) {
    const text = node.textContent ?? "";
    return text ? [{ type: "text", text, ...(marks.length ? { marks } : {}) }] : [];
  }
  if (!(node instanceof Element)) return [];
  if (node.tagName === "SPAN" && node.getAttribute("data-type") === "mention") {
    const id = node.getAttribute("data-id") ?? "";
    return [mention(id, node.getAttribute("data-label") ?? id)];
  }
  const tag = node.tagName;
  const added = tag === "STRONG" || tag === "B" ? [{ type: "bold" }] : tag === "EM" || tag === "I" ? [{ type: "italic" }] : [];
  return [...node.childNodes].flatMap((child) => inlineOf(child, [...marks, ...added]));
}

function fromHtml(html: string): PromptDoc {
  const body = new DOMParser().parseFromString(html, "text/html").body;
  const blocks: Block[] = [];
  const loose: Inline[] = [];
  for (const node of body.childNodes) {
    if (!(node instanceof Element) || node.tagName === "SPAN" || node.tagName === "STRONG" || node.tagName === "B" || node.tagName === "EM" || node.tagName === "I") {
      loose.push(...inlineOf(node, []));
      continue;
    }
    const content = inlineOf(node, []);
    if (node.tagName === "P") blocks.push(paragraph(content));
    else if (node.tagName === "H3" || node.tagName === "H4") {
      blocks.push({ type: "heading", attrs: { level: node.tagName === "H3" ? 3 : 4 }, ...(content.length ? { content } : {}) });
    } else if (content.length) blocks.push(paragraph(content));
  }
  if (!blocks.length) return { type: "doc", content: [paragraph(loose)] };
  return { type: "doc", content: blocks };
}

const unwrap = (value: string) => value.replace(/^@@/, "").replace(/@@$/, "");

/** The oldest form: a list of blocks whose children are mentions ({type, value}) or texts. */
function fromBlockList(list: unknown[]): PromptDoc {
  const blocks = list
    .filter((block): block is { type: string; children?: unknown[] } => typeof block === "object" && block !== null && (block as { type?: unknown }).type === "paragraph")
    .map((block) =>
      paragraph(
        (Array.isArray(block.children) ? block.children : []).flatMap((child): Inline[] => {
          if (!isRecord(child)) return [];
          if (child.type === "mention" && typeof child.value === "string") return [mention(unwrap(child.value), unwrap(child.value))];
          return typeof child.text === "string" && child.text ? [{ type: "text", text: child.text }] : [];
        }),
      ),
    );
  return { type: "doc", content: blocks.length ? blocks : [{ type: "paragraph" }] };
}

const plainText = (text: string): PromptDoc => ({ type: "doc", content: [paragraph([{ type: "text", text }])] });

/** The node as it stands when well formed, a mention without a text label labelled by its id, else nothing. */
function readInline(node: unknown): Inline[] {
  if (!isRecord(node)) return [];
  if (node.type === "text") {
    const marksOk = node.marks === undefined || (Array.isArray(node.marks) && node.marks.every((m) => isRecord(m) && typeof m.type === "string"));
    return typeof node.text === "string" && node.text !== "" && marksOk ? [node as Inline] : [];
  }
  if (node.type !== "mention" || !isRecord(node.attrs) || typeof node.attrs.id !== "string") return [];
  return typeof node.attrs.label === "string" ? [node as Inline] : [mention(node.attrs.id, node.attrs.id)];
}

/** The block as it stands when well formed; otherwise what of it can be read, as a paragraph or heading. */
function readBlock(block: unknown): Block[] {
  if (!isRecord(block)) return [];
  const given = Array.isArray(block.content) ? block.content : [];
  const content = given.flatMap(readInline);
  const level = isRecord(block.attrs) ? block.attrs.level : undefined;
  const heading = block.type === "heading" && (level === 3 || level === 4);
  const intact = (block.content === undefined || Array.isArray(block.content)) && content.length === given.length && content.every((node, i) => node === given[i]);
  if (intact && (block.type === "paragraph" || heading)) return [block as Block];
  if (heading) return [{ type: "heading", attrs: { level }, ...(content.length ? { content } : {}) }];
  return block.type === "paragraph" || content.length ? [paragraph(content)] : [];
}

/** A stored tree as the editor and the text form read it: well-formed blocks and nodes as they stand, the rest repaired or left out. */
function readTree(value: unknown): PromptDoc | undefined {
  if (!isRecord(value) || value.type !== "doc") return undefined;
  const given = value.content;
  if (!Array.isArray(given)) return emptyDoc();
  const content = given.flatMap(readBlock);
  return content.length === given.length && content.every((block, i) => block === given[i]) ? (value as PromptDoc) : { type: "doc", content };
}

const parseJson = (text: string): unknown => {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
};

// HTML was stored by an older editor; text whose markup yields no element (e.g. "a < b > c") is plain.
function looksLikeHtml(text: string): boolean {
  return new DOMParser().parseFromString(text, "text/html").body.children.length > 0;
}

/**
 * Any stored prompt, turned into the document tree the prompt editor shows. The tree (as JSON text)
 * is tried first, so prompt text holding "<" and ">" never reads as markup; then the older block
 * list, then older HTML, then plain text.
 */
export function promtFromDb(stored: unknown): PromptDoc {
  if (typeof stored !== "string") return readTree(stored) ?? emptyDoc();
  if (!stored.trim()) return emptyDoc();
  const parsed = parseJson(stored);
  const tree = readTree(parsed);
  if (tree) return tree;
  if (Array.isArray(parsed)) return fromBlockList(parsed);
  if (looksLikeHtml(stored)) return fromHtml(stored);
  return plainText(stored);
}

/** The text form: mentions read as their label between "@@" and "@@". */
export function promptText(doc: PromptDoc): string {
  return (doc.content ?? [])
    .map((block) => (block.content ?? []).map((node) => (node.type === "mention" ? `@@${node.attrs.label}@@` : node.text)).join(""))
    .join("\n");
}

/** Ids of the input fields a prompt mentions, in order, each once. */
export function mentionedIds(doc: PromptDoc): string[] {
  const ids = (doc.content ?? []).flatMap((block) => (block.content ?? []).flatMap((node) => (node.type === "mention" ? [node.attrs.id] : [])));
  return [...new Set(ids)];
}
