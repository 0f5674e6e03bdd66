// "Add Link" and "Insert Image" ask with the window's prompt, as a dialog that the desktop and
// the browser both provide.
import type { Editor } from "@tiptap/core";
import { toast } from "../../../core/ui/toast";
import { isAllowedImage } from "../schema/safeAddresses";

export function editLink(editor: Editor, ask: (title: string, value: string) => string | null = (t, v) => window.prompt(t, v)): void {
  const previous = (editor.getAttributes("link").href as string | undefined) ?? "";
  const answer = ask("URL", previous);
  if (answer === null) return;
  const chain = editor.chain().focus().extendMarkRange("link");
  if (answer.trim() === "") chain.unsetLink().run();
  else chain.setLink({ href: answer.trim() }).run();
}

export const refusedImageAddress = "Indirizzo immagine non accettato: usa un indirizzo http o https.";

/** Only an address that a document keeps when it is loaded again is inserted. */
export function insertImage(
  editor: Editor,
  ask: (title: string) => string | null = (t) => window.prompt(t),
  refuse: (message: string) => void = (message) => toast.error(message),
): void {
  const src = ask("Enter image URL")?.trim();
  if (!src) return;
  if (!isAllowedImage(src)) return refuse(refusedImageAddress);
  editor.chain().focus().setImage({ src }).run();
}
