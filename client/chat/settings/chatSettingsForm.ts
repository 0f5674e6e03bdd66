// The chat settings form: initial values from the record, what a save sends, the knowledge-base grid.
import type { ChatRecord, CollectionRecord, NewCollection } from "../../core/transport/catalogue";

export interface ChatForm {
  name: string;
  color: number;
  modelId: string | undefined;
  vectorId: readonly string[] | undefined;
  personality: string;
}

export const NEW_CHAT_NAME = "New Chat";

export function formOf(record: ChatRecord | null | undefined): ChatForm {
  return {
    name: record?.name || NEW_CHAT_NAME,
    color: record?.color ?? 0,
    modelId: record?.modelId ?? undefined,
    vectorId: record?.vectorId ?? undefined,
    personality: record?.personality ?? "",
  };
}

const sameList = (a: readonly string[] | undefined, b: readonly string[] | undefined) =>
  (a ?? []).length === (b ?? []).length && (a ?? []).every((id, i) => id === (b ?? [])[i]);

export function isDirty(form: ChatForm, saved: ChatForm): boolean {
  return form.name !== saved.name || form.personality !== saved.personality || !sameList(form.vectorId, saved.vectorId);
}

export type SetChatInput = {
  chatId: string;
  name?: string;
  color?: number;
  modelId?: string;
  vectorId?: string[];
  personality?: string;
};

/** The whole form, with absent values left out. */
export function setChatInput(chatId: string, form: ChatForm): SetChatInput {
  return {
    chatId,
    name: form.name,
    color: form.color,
    ...(form.modelId !== undefined ? { modelId: form.modelId } : {}),
    ...(form.vectorId !== undefined ? { vectorId: [...form.vectorId] } : {}),
    personality: form.personality,
  };
}

export function toggled(selection: readonly string[] | undefined, id: string): string[] {
  const current = selection ?? [];
  return current.includes(id) ? current.filter((x) => x !== id) : [...current, id];
}

const placeholderDate = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });

export const NEW_FOLDER_DESC = "A folder to store and search your documents";

/** The settings of a knowledge base made from chat settings, named after the moment ("New Folder Dec 14, 10:24 AM"). */
export function newCollection(now: Date): NewCollection {
  return {
    name: `New Folder ${placeholderDate.format(now)}`,
    desc: NEW_FOLDER_DESC,
    strategy: "DOCUMENT",
    resume: "NONE",
    embedding: "V3B",
    sst: true,
    intent: false,
  };
}

/** The entry shown in the list until the appliance answers. */
export function placeholderEntry(settings: NewCollection, now: Date): CollectionRecord {
  return { ...settings, id: `temp-${now.getTime()}` };
}
