// The right-click menu over selected text: the editor announces it as the window event
// "ai-context-menu" with the pointer position and the selected text.
import { useEffect, useState } from "react";
import { Sparkles } from "lucide-react";
import { contextMenuActions } from "./aiActions";
import type { CopilotCommand } from "./useCopilot";

export const contextMenuEvent = "ai-context-menu";
export type ContextMenuRequest = { x: number; y: number; selectedText: string };

/** Keeps the menu at least 220 px from the right and 300 px from the bottom edge. */
export const menuPosition = ({ x, y }: { x: number; y: number }, width: number, height: number) => ({
  left: Math.max(0, Math.min(x, width - 220)),
  top: Math.max(0, Math.min(y, height - 300)),
});

export function AIContextMenu({ run }: { run: (command: CopilotCommand) => void }) {
  const [at, setAt] = useState<{ left: number; top: number } | null>(null);

  useEffect(() => {
    const open = (event: Event) => {
      const { x, y } = (event as CustomEvent<ContextMenuRequest>).detail;
      setAt(menuPosition({ x, y }, window.innerWidth, window.innerHeight));
    };
    const close = () => setAt(null);
    const escape = (event: KeyboardEvent) => event.key === "Escape" && close();
    window.addEventListener(contextMenuEvent, open);
    window.addEventListener("click", close);
    window.addEventListener("keydown", escape);
    return () => {
      window.removeEventListener(contextMenuEvent, open);
      window.removeEventListener("click", close);
      window.removeEventListener("keydown", escape);
    };
  }, []);

  if (!at) return null;
  return (
    <div role="menu" aria-label="AI Assistant" className="fixed z-50 w-52 rounded-lg border border-gray-200 bg-white p-1 text-sm shadow-lg" style={at}>
      <p className="flex items-center gap-1 px-2 py-1 text-xs font-medium text-gray-500">
        <Sparkles aria-hidden className="size-3" />
        AI Assistant
      </p>
      {contextMenuActions.map((action) => (
        <button
          key={action.label}
          type="button"
          role="menuitem"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            setAt(null);
            run(action.command);
          }}
          className="block w-full rounded px-2 py-1.5 text-left hover:bg-gray-100"
        >
          {action.label}
        </button>
      ))}
    </div>
  );
}
