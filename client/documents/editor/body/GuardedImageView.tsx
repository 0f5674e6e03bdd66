import { NodeViewWrapper, ReactNodeViewRenderer, type ReactNodeViewProps } from "@tiptap/react";
import { GuardedImage } from "../../../core/ui/GuardedImage";
import { useBoxAddress } from "../../appLayer";

const text = (value: unknown) => (typeof value === "string" ? value : undefined);

/** A picture in the document: from the app or the appliance at once, from anywhere else after a click on its placeholder. */
function GuardedImageNode({ node }: ReactNodeViewProps) {
  const { boxAddress } = useBoxAddress();
  const src = text(node.attrs.src);
  if (!src) return <NodeViewWrapper as="span" />;
  return (
    <NodeViewWrapper as="span" className="inline-block max-w-full">
      <GuardedImage src={src} boxAddress={boxAddress} alt={text(node.attrs.alt) ?? ""} title={text(node.attrs.title)} draggable={false} />
    </NodeViewWrapper>
  );
}

export const guardedImageView = ReactNodeViewRenderer(GuardedImageNode);
