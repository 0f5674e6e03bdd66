import { createContext, useCallback, useContext, type ReactNode } from "react";
import { lookup, type KeyPath, type TextAt } from "./keyPath";
import { selectTable } from "./selectTable";
import type { StringTable } from "./tableTypes";

// No tag by default, so screens show the English table unless a provider
// above them says otherwise.
const LanguageTagContext = createContext<string | undefined>(undefined);

export function LanguageProvider({ tag, children }: { tag?: string; children: ReactNode }) {
  return <LanguageTagContext.Provider value={tag}>{children}</LanguageTagContext.Provider>;
}

/** The whole table for `tag`, or for the nearest provider's tag when none is given. */
export function useLanguage(tag?: string): StringTable {
  const contextTag = useContext(LanguageTagContext);
  return selectTable(tag ?? contextTag);
}

export type Translate = <P extends KeyPath>(path: P) => TextAt<P>;

/** `t("vector.settings.name.title")`: texts by key path from the table `useLanguage` picks. */
export function useText(tag?: string): Translate {
  const table = useLanguage(tag);
  return useCallback(<P extends KeyPath>(path: P) => lookup(table, path), [table]);
}
