import { memo, useMemo } from "react";
import ReactMarkdown, { type Components, type ExtraProps, type UrlTransform } from "react-markdown";
import remarkGfm from "remark-gfm";
import { CodeBlock } from "./CodeBlock";
import { GuardedImage } from "../../core/ui/GuardedImage";
import { markdownBlocks } from "./markdownBlocks";
import { markdownUrlTransform } from "./markdownUrls";

type Node = NonNullable<ExtraProps["node"]>;

function textOf(node: Node | Node["children"][number]): string {
  if (node.type === "text") return node.value;
  if ("children" in node) return node.children.map(textOf).join("");
  return "";
}

const plugins = [remarkGfm];

/** A renderer's props without the syntax-tree node, ready to spread onto a DOM element. */
function domProps<P extends ExtraProps>(props: P): Omit<P, "node"> {
  const { node, ...rest } = props;
  void node;
  return rest;
}

// Addresses arrive here already rewritten and limited; an emptied one renders without it.
const components: Components = {
  a: ({ href, children, ...props }) => {
    const rest = domProps(props);
    if (!href) return <a {...rest}>{children}</a>;
    if (href.startsWith("#")) return <a {...rest} href={href}>{children}</a>;
    return (
      <a {...rest} href={href} target="_blank" rel="noopener noreferrer" className="text-blue-600 underline">
        {children}
      </a>
    );
  },
  pre: ({ node }) => <CodeBlock code={node ? textOf(node).replace(/\n$/, "") : ""} />,
  code: ({ children }) => <code className="rounded-md bg-gray-100 px-1 py-0.5 text-sm">{children}</code>,
  h1: ({ children }) => <h1 className="mt-6 mb-2 text-3xl font-semibold">{children}</h1>,
  h2: ({ children }) => <h2 className="mt-6 mb-2 text-2xl font-semibold">{children}</h2>,
  h3: ({ children }) => <h3 className="mt-6 mb-2 text-xl font-semibold">{children}</h3>,
  h4: ({ children }) => <h4 className="mt-6 mb-2 text-lg font-semibold">{children}</h4>,
  h5: ({ children }) => <h5 className="mt-6 mb-2 text-base font-semibold">{children}</h5>,
  h6: ({ children }) => <h6 className="mt-6 mb-2 text-sm font-semibold">{children}</h6>,
  ul: ({ children, className }) => <ul className={`ml-4 list-outside list-disc ${className ?? ""}`}>{children}</ul>,
  ol: ({ children, className }) => <ol className={`ml-4 list-outside list-decimal ${className ?? ""}`}>{children}</ol>,
  li: ({ children, className }) => <li className={`py-1 ${className ?? ""}`}>{children}</li>,
  table: ({ children }) => (
    <div className="my-2 overflow-x-auto">
      <table className="border-collapse text-sm">{children}</table>
    </div>
  ),
  th: ({ children, style }) => (
    <th style={style} className="border border-gray-200 px-2 py-1 font-semibold">
      {children}
    </th>
  ),
  td: ({ children, style }) => (
    <td style={style} className="border border-gray-200 px-2 py-1">
      {children}
    </td>
  ),
};

type Rendering = { components: Components; urlTransform: UrlTransform };

const renderings = new Map<string, Rendering>();
/** The renderers and address rewrite for one appliance address, made once. */
function renderingFor(boxAddress: string): Rendering {
  let found = renderings.get(boxAddress);
  if (!found) {
    const img: Components["img"] = ({ src, alt, ...props }) =>
      typeof src === "string" && src ? (
        <GuardedImage {...domProps(props)} alt={alt} src={src} boxAddress={boxAddress} className="h-auto max-w-full" />
      ) : (
        <img {...domProps(props)} alt={alt} />
      );
    found = { components: { ...components, img }, urlTransform: markdownUrlTransform(boxAddress) };
    renderings.set(boxAddress, found);
  }
  return found;
}

const MarkdownBlock = memo(function MarkdownBlock({ text, boxAddress }: { text: string; boxAddress: string }) {
  const { components: renderers, urlTransform } = renderingFor(boxAddress);
  return (
    <ReactMarkdown remarkPlugins={plugins} components={renderers} urlTransform={urlTransform}>
      {text}
    </ReactMarkdown>
  );
});

/**
 * Answer text as markdown with tables, strikethrough, task lists, footnotes and
 * automatic links. Raw HTML stays literal text. Rendered again only when the
 * text (or the appliance address) changes, and then only the pieces that changed.
 */
export const Markdown = memo(function Markdown({ text, boxAddress }: { text: string; boxAddress: string }) {
  const blocks = useMemo(() => markdownBlocks(text), [text]);
  return (
    <div className="markdown flex flex-col gap-2 break-words">
      {blocks.map((block, index) => (
        // Pieces only grow at the end, so a position names the same piece across updates.
        <MarkdownBlock key={index} text={block} boxAddress={boxAddress} />
      ))}
    </div>
  );
});
