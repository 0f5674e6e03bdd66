import { displayText, isObject } from "./jsonValue";
import { MagicMessage } from "./MagicMessage";

export function Calculate({ args, result, done }: { args: unknown; result?: unknown; done: boolean }) {
  if (done) return <div className="text-sm text-gray-700">{`Calcolato ${displayText(result)}`}</div>;
  const expression = isObject(args) ? displayText(args.expression) : "";
  return <MagicMessage>{`Calcolo ${expression}`}</MagicMessage>;
}
