import type { ToolInvocation } from "../engine/types";

export interface ToolRendererProps {
  toolInvocation: ToolInvocation;
  messageId: string;
  chatId: string;
}

export function ToolRenderer({ toolInvocation }: ToolRendererProps) {
  return <div className="text-sm text-muted-foreground">{toolInvocation.toolName}</div>;
}
