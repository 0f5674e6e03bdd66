export { en, type EnglishTable } from "./en";
export { it } from "./it";
export type { ItalianTable, MonthNames, StringTable } from "./tableTypes";
export { lookup, type KeyPath, type TextAt } from "./keyPath";
export { selectTable } from "./selectTable";
export { LanguageProvider, useLanguage, useText, type Translate } from "./useLanguage";
