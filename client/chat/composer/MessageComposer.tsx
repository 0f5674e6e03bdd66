import { useState, useSyncExternalStore } from "react";
import type { ChatEngine } from "../engine/chatEngine";
import type { ChatRecord } from "../engine/types";

export interface MessageComposerProps {
  chatId: string;
  engine: ChatEngine;
  chat?: ChatRecord | null;
}

const NO_TOOLS = { web: false, reasoning: false, weather: false, calcolo: false, fetch: false, plugins: false, artifact: false };

export function MessageComposer({ engine }: MessageComposerProps) {
  const [input, setInput] = useState("");
  const { status } = useSyncExternalStore(engine.subscribe, engine.getState);
  const busy = status === "submitted" || status === "streaming";

  const submit = () => {
    const text = input.trim();
    if (text === "") return;
    if (engine.send(text, [], { boxAddress: "", enabledTools: NO_TOOLS, vector: [], chatVectors: [] })) setInput("");
  };

  return (
    <form
      className="flex gap-2 p-2"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <textarea
        data-testid="multimodal-input"
        className="flex-1 resize-none rounded border p-2"
        value={input}
        rows={2}
        onChange={(event) => setInput(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            submit();
          }
        }}
      />
      {busy ? (
        <button type="button" data-testid="stop-button" onClick={() => engine.stop()}>
          Stop
        </button>
      ) : (
        <button type="submit" data-testid="send-button" disabled={input.trim() === ""}>
          Send
        </button>
      )}
    </form>
  );
}
