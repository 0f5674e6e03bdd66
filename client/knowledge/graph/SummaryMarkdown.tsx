import type { ReactNode } from "react";
import Markdown from "react-markdown";

// The summary is the appliance's text: only plain formatting is drawn, nothing that loads or links.
const allowed = ["p", "h1", "h2", "h3", "ul", "ol", "li", "strong", "em", "br"];
const components = {
  h1: ({ children }: { children?: ReactNode }) => <h3 className="mt-2 text-lg font-semibold">{children}</h3>,
  h2: ({ children }: { children?: ReactNode }) => <h4 className="mt-2 text-base font-semibold">{children}</h4>,
  h3: ({ children }: { children?: ReactNode }) => <h5 className="mt-2 text-sm font-semibold">{children}</h5>,
  ul: ({ children }: { children?: ReactNode }) => <ul className="list-disc pl-5">{children}</ul>,
  ol: ({ children }: { children?: ReactNode }) => <ol className="list-decimal pl-5">{children}</ol>,
  p: ({ children }: { children?: ReactNode }) => <p className="my-1">{children}</p>,
};

export function SummaryMarkdown({ text }: { text: string }) {
  if (!text.trim()) return <p className="text-sm text-gray-500">No summary available.</p>;
  return (
    <div data-testid="graph-summary" className="max-h-64 overflow-y-auto rounded-lg border border-gray-100 bg-gray-50 p-3 text-sm text-gray-800">
      <Markdown allowedElements={allowed} unwrapDisallowed components={components}>
        {text}
      </Markdown>
    </div>
  );
}
