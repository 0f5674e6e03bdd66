// "Add Link" and "Insert Image" ask with the window's prompt, as a dialog that the desktop and
// the browser both provide.
import type { Editor } from "@tiptap/core";

export function editLink(editor: Editor, ask: (title: string, value: string) => string | null = (t, v) => window.prompt(t, v)): void {
  const previous = (editor.getAttributes("link").href as string | undefined) ?? "";
  const answer = ask("URL", previous);
  if (answer === null) return;
  const chain = editor.chain().focus().extendMarkRange("link");
  if (answer.trim() === "") chain.unsetLink().run();
  else chain.setLink({ href: answer.trim() }).run();
}

export function insertImage(editor: Editor, ask: (title: string) => string | null = (t) => window.prompt(t)): void {
  const src = ask("Enter image URL")?.trim();
  if (src) editor.chain().focus().setImage({ src }).run();
}
