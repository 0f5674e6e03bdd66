import type { ToolInvocation } from "../engine/types";
import { ArtifactMinimal } from "./ArtifactMinimal";
import { Calculate } from "./Calculate";
import { DocumentSearch } from "./DocumentSearch";
import { Fetch } from "./Fetch";
import { KnowledgeGraphSearch } from "./KnowledgeGraphSearch";
import { MCPPlugin } from "./MCPPlugin";
import { Reasoning } from "./Reasoning";
import { toolKindOf } from "./toolKind";
import { MagicMessage } from "./MagicMessage";
import { Weather } from "./Weather";
import { WebSearch } from "./WebSearch";

export interface ToolRendererProps {
  toolInvocation: ToolInvocation;
  messageId: string;
  chatId: string;
}

const WAITING_TEXTS = {
  weather: "Racconta informazione meteroligiche",
  webSearch: "Searching the web...",
  fetch: "Fetching content...",
  reasoning: "Fammi pensare meglio....",
  documentSearch: "Searching in your document ....",
  knowledgeGraphSearch: "Ricerca nel knowledge graph...",
} as const;

/** One tool call of an assistant message, drawn by the card its tool name calls for. */
export function ToolRenderer({ toolInvocation: invocation, chatId }: ToolRendererProps) {
  const kind = toolKindOf(invocation.toolName);
  if (kind === null) return null;
  // These two draw their own card in every state.
  if (kind === "artifact") return <ArtifactMinimal invocation={invocation} chatId={chatId} />;
  if (kind === "plugin") return invocation.state === "partial-call" ? null : <MCPPlugin invocation={invocation} />;
  if (invocation.state === "partial-call") return null;
  if (kind === "calculate") return <Calculate args={invocation.args} result={invocation.state === "result" ? invocation.result : undefined} done={invocation.state === "result"} />;
  if (invocation.state === "call") return <MagicMessage>{WAITING_TEXTS[kind]}</MagicMessage>;
  const { result, toolName } = invocation;
  switch (kind) {
    case "weather":
      return <Weather result={result} />;
    case "webSearch":
      return <WebSearch result={result} />;
    case "fetch":
      return <Fetch result={result} />;
    case "reasoning":
      return <Reasoning args={invocation.args} />;
    case "documentSearch":
      return <DocumentSearch toolName={toolName} result={result} />;
    case "knowledgeGraphSearch":
      return <KnowledgeGraphSearch toolName={toolName} result={result} />;
  }
}
