/** A fenced code block: a bordered panel that scrolls sideways; no colouring, the language is ignored. */
export function CodeBlock({ code }: { code: string }) {
  return (
    <pre className="my-2 w-full overflow-x-auto rounded-lg border border-gray-200 bg-gray-50 p-4 text-sm">
      <code className="break-words whitespace-pre-wrap">{code}</code>
    </pre>
  );
}
