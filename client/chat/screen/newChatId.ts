// Route "/" shows a new chat under a fresh id from the appliance, so each start of the app has
// another one. Pending attachments are kept per chat id: an unsent new chat still holding some
// is shown again at the next start instead of the fresh id, so they are not stranded.
import { readJson, writeJson } from "../../core/storage/localStore";
import { pendingAttachmentsKey, pendingFromStored } from "../composer/pendingAttachments";

export const newChatIdKey = "new-chat-id";

/** The id "/" shows for the fresh id the appliance gave; remembers it for the next start. */
export function newChatIdFor(fresh: string): string {
  const earlier = readJson<unknown>(newChatIdKey, null);
  if (typeof earlier === "string" && earlier !== fresh && pendingFromStored(readJson<unknown>(pendingAttachmentsKey(earlier), null)).length > 0) {
    return earlier;
  }
  try {
    writeJson(newChatIdKey, fresh);
  } catch (error) {
    console.error(`Error setting localStorage key "${newChatIdKey}":`, error);
  }
  return fresh;
}
