/** Reading the results of the web search, fetch and document search tools. */
import { isObject, jsonOrText, parseJson, textOf } from "./jsonValue";

/** The `url` of every web search result; a result that is not a JSON list gives none. */
export function webSearchUrls(result: unknown): string[] {
  const value = jsonOrText(result);
  if (!Array.isArray(value)) return [];
  return value.flatMap((hit) => (isObject(hit) && typeof hit.url === "string" ? [hit.url] : []));
}

export interface FetchedPage {
  success: boolean;
  url: string;
  title?: string;
  description?: string;
  error?: string;
}

export function readFetchResult(result: unknown): FetchedPage {
  const value = jsonOrText(result);
  if (!isObject(value)) return { success: false, url: "" };
  return {
    success: value.success === true,
    url: textOf(value.url) ?? "",
    title: textOf(value.title),
    description: isObject(value.metadata) ? textOf(value.metadata.description) : undefined,
    error: textOf(value.error),
  };
}

export type Citations = { kind: "invalid" } | { kind: "missing" } | { kind: "found"; citations: string[] };

/** Citations of a document search: text holding JSON with a `citation` list. */
export function readCitations(result: unknown): Citations {
  let value = result;
  if (typeof result === "string") {
    const parsed = parseJson(result);
    if (!parsed.ok) return { kind: "invalid" };
    value = parsed.value;
  }
  if (!isObject(value) || !Array.isArray(value.citation)) return { kind: "missing" };
  return { kind: "found", citations: value.citation.filter((c): c is string => typeof c === "string") };
}
