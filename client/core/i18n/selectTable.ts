import { en } from "./en";
import { it } from "./it";
import type { StringTable } from "./tableTypes";

/** Only the exact tag "it-IT" picks Italian; any other tag, or none, gives English. */
export function selectTable(tag?: string): StringTable {
  return tag === "it-IT" ? it : en;
}
