import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { Markdown } from "../view/Markdown";

/** Markdown written by the model inside a tool card, with the chat's safe address rules. */
export function ToolText({ text, className = "" }: { text: string; className?: string }) {
  const { boxAddress } = useBoxAddress();
  return (
    <div className={className}>
      <Markdown text={text} boxAddress={boxAddress} />
    </div>
  );
}
