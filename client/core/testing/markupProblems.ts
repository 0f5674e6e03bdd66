// What must never stand in markup drawn from outside content: active elements, event handler
// attributes, and addresses whose scheme is not on the given list.
import fc from "fast-check";

const activeElements = new Set(["script", "iframe", "frame", "object", "embed", "style", "form", "link", "meta", "base"]);

/** The scheme an address opens with, as "name:"; an address that does not parse counts by its leading "name:". */
export function schemeOf(address: string): string {
  try {
    return new URL(address, window.location.href).protocol;
  } catch {
    return /^\s*([a-z][a-z0-9+.-]*:)/i.exec(address)?.[1].toLowerCase() ?? "http:";
  }
}

/** Each offending element or attribute under `root`, described; empty when there is none. */
export function markupProblems(root: ParentNode, allowedSchemes: readonly string[]): string[] {
  const problems: string[] = [];
  for (const element of root.querySelectorAll("*")) {
    const tag = element.tagName.toLowerCase();
    if (activeElements.has(tag)) problems.push(`<${tag}>`);
    for (const { name, value } of element.attributes) {
      if (name.startsWith("on")) problems.push(`${tag} ${name}`);
      if ((name === "href" || name === "src") && !allowedSchemes.includes(schemeOf(value))) problems.push(`${tag} ${name}="${value}"`);
    }
  }
  return problems;
}

/** Addresses as content carries them: every scheme trick next to the addresses that are allowed. */
export const hostileAddress = fc
  .tuple(
    fc.constantFrom(
      "javascript:",
      "JaVaScRiPt:",
      " javascript:",
      "java\tscript:",
      "jav&#x61;script:",
      "javascript&colon;",
      "vbscript:",
      "data:text/html,",
      "data:image/png;base64,",
      "file:///",
      "blob:http://a/",
      "http://",
      "https://",
      "//",
      "/\\",
      "\\\\",
      "httpfile://",
      "mailto:",
      "http://localhost:8787",
      "http://10.0.0.7:3000/",
      "/",
      "#",
      "",
    ),
    fc.string({ unit: fc.constantFrom(..."ab.:/@%?#&=;<>\"' \t()\\x".split("")), maxLength: 10 }),
  )
  .map(([scheme, rest]) => scheme + rest);
