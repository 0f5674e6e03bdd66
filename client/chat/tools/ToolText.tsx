/**
 * Markdown written by the model inside a tool card. Shown as plain text: nothing in it is
 * interpreted as HTML or becomes a link.
 */
export function ToolText({ text, className = "" }: { text: string; className?: string }) {
  return <div className={`whitespace-pre-wrap break-words ${className}`}>{text}</div>;
}
