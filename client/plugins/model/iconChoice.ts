// What a plugin's icon text stands for: a picture address, a short symbol, or nothing usable.

export type IconChoice = { kind: "image"; url: string } | { kind: "symbol"; text: string } | { kind: "package" };

const length = (text: string) => Array.from(text).length;

/** Pictures (where allowed) come only from http(s) addresses; symbols are at most two characters. */
export function iconChoice(icon: string | undefined, { images = true } = {}): IconChoice {
  if (!icon) return { kind: "package" };
  if (images && /^https?:\/\//i.test(icon)) return { kind: "image", url: icon };
  return length(icon) <= 2 ? { kind: "symbol", text: icon } : { kind: "package" };
}
