import type { EnglishTable } from "./en";

/** January first. */
export type MonthNames = readonly [
  string, string, string, string, string, string,
  string, string, string, string, string, string,
];

/**
 * The Italian table holds every English key except the plugin manager texts
 * and the model instructions; an extra or a missing key is a type error.
 */
export type ItalianTable = Omit<EnglishTable, "plugin" | "promt"> & {
  readonly plugin: Omit<EnglishTable["plugin"], "manager">;
};

export type StringTable = EnglishTable | ItalianTable;
