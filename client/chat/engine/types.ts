export type {
  JSONValue,
  Attachment,
  ToolInvocationBase,
  PartialToolCall,
  ToolCall,
  ToolResult,
  ToolInvocation,
  ReasoningDetail,
  MessagePart,
  ChatRole,
  ChatMessage,
  StoredMessage,
  ToolSettings,
  ChatRecord,
} from "../../core/transport/chatRecords";

export interface EnabledTools {
  web: boolean;
  reasoning: boolean;
  weather: boolean;
  calcolo: boolean;
  fetch: boolean;
  plugins: boolean;
  artifact: boolean;
}

export type ChatStatus = "ready" | "submitted" | "streaming" | "error";

export interface LanguageModelUsage {
  readonly promptTokens: number;
  readonly completionTokens: number;
  readonly totalTokens: number;
}
