// The copilot endpoint: one prompt in, the answer back as "data: " lines of text pieces.

export const copilotSystem =
  "You are a helpful writing assistant. Generate or improve text based on the user prompt. Return only the generated text without any explanations or markdown formatting. Respond in the same language as the input text.";

export const copilotPrompts = {
  improveText: "Improve this text, make it clearer and more professional",
  fixSpelling: "Fix spelling and grammar errors in this text",
  makeShorter: "Make this text shorter while keeping the main points",
  makeLonger: "Expand this text with more details and examples",
  simplify: "Simplify this text to make it easier to understand",
} as const;

export type Tone = "professional" | "casual" | "friendly";
export const tonePrompt = (tone: Tone) => `Change the tone of this text to be more ${tone}`;

export function copilotBody(prompt: string, selectedText: string): string {
  const fullPrompt = selectedText ? `${prompt}\n\nText to modify: "${selectedText}"` : prompt;
  return JSON.stringify({ system: copilotSystem, prompt: fullPrompt, stream: true });
}

/** The text piece of one line, "done" for the end mark, null for anything else. */
export function readCopilotLine(line: string): string | "done" | null {
  if (!line.startsWith("data: ")) return null;
  const payload = line.slice(6).trim();
  if (payload === "[DONE]") return "done";
  try {
    const value = JSON.parse(payload) as { text?: unknown } | null;
    return typeof value?.text === "string" && value.text !== "" ? value.text : null;
  } catch {
    return null;
  }
}

export type CopilotRequest = {
  url: string;
  prompt: string;
  selectedText: string;
  send: (url: string, init: RequestInit) => Promise<Response>;
  onPiece: (piece: string) => void;
  signal?: AbortSignal;
};

/** Streams the answer piece by piece; resolves with the whole text, rejects on failure or stop. */
export async function streamCopilot({ url, prompt, selectedText, send, onPiece, signal }: CopilotRequest): Promise<string> {
  const response = await send(url, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: copilotBody(prompt, selectedText),
    signal,
  });
  if (!response.ok) throw new Error(`AI generation failed: ${response.status}`);
  if (!response.body) return "";
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  // The request's own cancellation ends with its headers: a stop while the body streams ends here.
  const stop = () => void reader.cancel().catch(() => undefined);
  signal?.addEventListener("abort", stop);
  let result = "";
  let rest = "";
  const take = (line: string) => {
    const piece = readCopilotLine(line.replace(/\r$/, ""));
    if (piece === "done") return true;
    if (piece !== null) {
      result += piece;
      onPiece(piece);
    }
    return false;
  };
  try {
    for (;;) {
      const { done, value } = await reader.read();
      signal?.throwIfAborted();
      if (done) break;
      const lines = (rest + value).split("\n");
      rest = lines.pop() ?? "";
      for (const line of lines) if (take(line)) return result;
    }
    if (rest) take(rest);
    return result;
  } finally {
    signal?.removeEventListener("abort", stop);
    stop();
  }
}
