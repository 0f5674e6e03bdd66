import { prettyJson } from "./jsonValue";

/** A dark, scrolling panel of indented JSON with a link that hides it. */
export function JsonPanel({ value, hideLabel, onHide }: { value: unknown; hideLabel: string; onHide: () => void }) {
  return (
    <div>
      <pre className="max-h-40 overflow-auto rounded-md bg-gray-900 p-2 text-xs text-gray-100">{prettyJson(value)}</pre>
      <button type="button" className="mt-1 text-xs text-blue-600 underline" onClick={onHide}>
        {hideLabel}
      </button>
    </div>
  );
}
