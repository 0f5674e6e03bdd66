import { displayText, isObject } from "./jsonValue";
import { ToolText } from "./ToolText";

/** One reasoning step the model wrote down: its title and its text. */
export function Reasoning({ args }: { args: unknown }) {
  const step = isObject(args) ? args : {};
  return (
    <div>
      <div className="text-sm text-gray-500">{displayText(step.title)}</div>
      <ToolText text={displayText(step.content)} className="text-[8px] text-gray-500" />
    </div>
  );
}
