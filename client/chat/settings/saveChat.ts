// Saving chat settings: a chat with no record yet is created under its own id first.
import type { ProcedureError } from "../../core/transport/errors";
import type { SetChatInput } from "./chatSettingsForm";

export interface ChatSaveCalls {
  createCustomChat: (input: { id: string }) => Promise<unknown>;
  setChat: (input: SetChatInput) => Promise<unknown>;
}

/** Another save (or the first turn) created the record meanwhile: the update can go ahead. */
export function isCreatedMeanwhile(error: unknown): boolean {
  const { data, message } = (error ?? {}) as Partial<ProcedureError>;
  return data?.code === "INTERNAL_SERVER_ERROR" && typeof message === "string" && message.includes("Unique constraint failed");
}

export async function saveChatSettings(calls: ChatSaveCalls, hasRecord: boolean, input: SetChatInput): Promise<void> {
  if (!hasRecord) {
    try {
      await calls.createCustomChat({ id: input.chatId });
    } catch (error) {
      if (!isCreatedMeanwhile(error)) throw error;
    }
  }
  await calls.setChat(input);
}
