import type { IncomingMessage, ServerResponse } from "node:http";
import { z } from "zod";
import type { Deps } from "../deps.ts";
import { readJson, sleep, validate } from "../http.ts";

const body = z.strictObject({ system: z.string(), prompt: z.string().min(1), stream: z.literal(true) });

/** The rewritten text for a prompt: scripted, so tests can predict it. */
function rewrite(prompt: string): string {
  const quoted = /Text to modify: "([\s\S]*)"$/.exec(prompt)?.[1];
  const instruction = prompt.split("\n\n")[0];
  if (quoted === undefined) return `Testo generato per: ${instruction}`;
  if (/shorter/i.test(instruction)) return quoted.split(/\s+/).slice(0, Math.max(3, Math.ceil(quoted.split(/\s+/).length / 2))).join(" ");
  if (/expand/i.test(instruction)) return `${quoted} Inoltre, ecco alcuni dettagli ed esempi aggiuntivi.`;
  return `${quoted.trim()} (migliorato)`;
}

/**
 * POST "/api/ai/copilot" (a plain request: no sign-in needed): "data: " lines carrying {"text": piece}, ending with "[DONE]". With the
 * control's streamBreak "drop" the connection is cut after the second piece.
 */
export async function copilot(req: IncomingMessage, res: ServerResponse, deps: Deps): Promise<void> {
  const { prompt } = validate(body, await readJson(req), "copilot request");
  const pieces = rewrite(prompt).split(/(?<= )/);
  res.writeHead(200, { "Content-Type": "text/event-stream", "Cache-Control": "no-cache" });
  for (const [index, text] of pieces.entries()) {
    // Ending the socket (rather than destroying it) delivers what was written before the cut.
    if (index === 2 && deps.control.streamBreak === "drop") return void res.socket?.end();
    res.write(`data: ${JSON.stringify({ text })}\n\n`);
    if (deps.control.frameDelayMs > 0) await sleep(deps.control.frameDelayMs);
  }
  res.end("data: [DONE]\n\n");
}
