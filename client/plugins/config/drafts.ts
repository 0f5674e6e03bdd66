// What the user typed into a configuration dialog, kept in memory until it is saved, so closing a
// dialog after a failed install or save loses nothing. Never written to storage: values may be secrets.
import type { FormValues } from "./formFields";
import type { CustomVariable } from "./savedSettings";

export interface Draft {
  values: FormValues;
  variables: CustomVariable[];
}

const drafts = new Map<string, Draft>();

export const draftKey = (dialog: "install" | "settings", pluginId: string) => `${dialog}:${pluginId}`;
export const readDraft = (key: string) => drafts.get(key);
export const keepDraft = (key: string, draft: Draft) => void drafts.set(key, draft);
export const dropDraft = (key: string) => void drafts.delete(key);
