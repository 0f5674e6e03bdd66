import * as Tooltip from "@radix-ui/react-tooltip";
import { ArrowUp, Square } from "lucide-react";
import type { SendState } from "./sendRules";

export function StopButton({ onStop }: { onStop: () => void }) {
  return (
    <button type="button" data-testid="stop-button" aria-label="Stop" onClick={onStop} className="rounded-full border bg-black p-1.5 text-white">
      <Square className="size-3.5" />
    </button>
  );
}

/** The send button; a disabled button still explains itself in its tooltip. */
export function SendButton({ state, onSend }: { state: SendState; onSend: () => void }) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>
        {/* A disabled button gets no pointer events: the wrapper carries the tooltip. */}
        <span tabIndex={state.disabled ? 0 : -1} className="inline-flex">
          <button
            type="button"
            data-testid="send-button"
            aria-label={state.tooltip}
            disabled={state.disabled}
            onClick={onSend}
            className="rounded-full bg-black p-1.5 text-white disabled:opacity-40"
          >
            <ArrowUp className="size-3.5" />
          </button>
        </span>
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content side="top" className="z-50 rounded bg-black px-2 py-1 text-xs text-white">
          {state.tooltip}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
