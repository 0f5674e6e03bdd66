import type { EnglishTable } from "./en";
import type { ItalianTable, StringTable } from "./tableTypes";

type Leaf = string | readonly string[];

/** Every dotted path from the top of `T` down to one of its leaves. */
export type LeafPath<T> = {
  [K in keyof T & string]: T[K] extends Leaf ? K : `${K}.${LeafPath<T[K]>}`;
}[keyof T & string];

export type KeyPath = LeafPath<EnglishTable>;

type ValueAt<T, P extends string> = P extends `${infer Head}.${infer Rest}`
  ? Head extends keyof T
    ? ValueAt<T[Head], Rest>
    : never
  : P extends keyof T
    ? T[P]
    : never;

/**
 * What a lookup can give: keys that only the English table holds may be
 * missing from the table in use, and then there is nothing.
 */
export type TextAt<P extends KeyPath> =
  | ValueAt<EnglishTable, P>
  | (P extends LeafPath<ItalianTable> ? never : undefined);

/** Follows `path` group by group; no other table is consulted when a step is missing. */
export function lookup<P extends KeyPath>(table: StringTable, path: P): TextAt<P> {
  let node: unknown = table;
  for (const name of path.split(".")) {
    if (typeof node !== "object" || node === null || Array.isArray(node) || !Object.hasOwn(node, name)) {
      return undefined as TextAt<P>;
    }
    node = (node as Record<string, unknown>)[name];
  }
  return node as TextAt<P>;
}
