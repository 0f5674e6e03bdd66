// The editor's AI commands: each streams its answer into the page; several may run at once and
// "stop" ends them all, keeping what arrived.
import type { Editor } from "@tiptap/core";
import { useCallback, useEffect, useRef, useState } from "react";
import { useBoxAddress, useDeepLink } from "../../appLayer";
import { authenticatedRequest } from "../../../core/transport/authenticatedRequest";
import { toast } from "../../../core/ui/toast";
import { generateInto, type CopilotOutcome } from "./copilotInsertion";
import { copilotPrompts, streamCopilot, tonePrompt, type Tone } from "./copilotRequest";

export type CopilotCommand = keyof typeof copilotPrompts | { tone: Tone };

export const promptOf = (command: CopilotCommand) => (typeof command === "string" ? copilotPrompts[command] : tonePrompt(command.tone));

/** What the user is told when a command leaves the page as it was, or cannot start. */
export function outcomeMessage(outcome: CopilotOutcome): string | null {
  switch (outcome.kind) {
    case "failed":
      return `Generazione AI non riuscita (${outcome.reason}): il testo originale è stato ripristinato.`;
    case "empty":
      return "L'AI non ha restituito alcun testo: il testo originale è stato ripristinato.";
    case "busy":
      return "L'AI sta già scrivendo in questo punto del documento: attendi che finisca.";
    default:
      return null;
  }
}

export function useCopilot(editor: Editor | null) {
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const running = useRef(new Set<AbortController>());
  const [busy, setBusy] = useState(0);

  useEffect(() => {
    const controllers = running.current;
    return () => controllers.forEach((controller) => controller.abort());
  }, []);

  const generateContent = useCallback(
    async (prompt: string) => {
      if (!editor || editor.isDestroyed) return;
      editor.commands.focus();
      const controller = new AbortController();
      running.current.add(controller);
      setBusy(running.current.size);
      try {
        const outcome = await generateInto(
          editor,
          (selectedText, onPiece, signal) =>
            streamCopilot({
              url: `${boxAddress}/api/ai/copilot`,
              prompt,
              selectedText,
              onPiece,
              signal,
              send: (url, init) => authenticatedRequest(url, { ...init, jwtToken: token }),
            }),
          controller.signal,
        );
        const message = outcomeMessage(outcome);
        if (message) toast.error(message);
      } finally {
        running.current.delete(controller);
        setBusy(running.current.size);
      }
    },
    [boxAddress, editor, token],
  );

  const stop = useCallback(() => running.current.forEach((controller) => controller.abort()), []);

  return { generateContent, run: (command: CopilotCommand) => generateContent(promptOf(command)), stop, running: busy > 0 };
}
