// Which text a document opens with, and in which form the editor receives it.
import { convertMarkdownToHtml } from "./markdownToHtml";

export const loadFailureHtml = "<p>Errore nel caricamento del documento</p>";

export type StoredBody = { data?: unknown; templateContent?: unknown };

/** The stored body: data when non-empty, else the template's content, else nothing. */
export function chooseBody(record: StoredBody): unknown {
  if (record.data !== undefined && record.data !== null && record.data !== "") return record.data;
  if (record.templateContent !== undefined && record.templateContent !== null && record.templateContent !== "") return record.templateContent;
  return "";
}

const tagShape = /<\/?[a-z][\w-]*(\s[^<>]*)?\/?>/i;

export const looksLikeHtml = (text: string) => text.trim().startsWith("<") || tagShape.test(text);

function asText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "object" && value !== null) return JSON.stringify(value);
  return String(value);
}

/** HTML for the editor: HTML as it stands (the schema drops what it does not know), Markdown converted. */
export function prepareBody(value: unknown): string {
  try {
    const text = asText(value);
    return looksLikeHtml(text) ? text : convertMarkdownToHtml(text);
  } catch (error) {
    console.error("Error preparing the document body:", error);
    return loadFailureHtml;
  }
}
