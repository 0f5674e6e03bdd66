// Links to the appliance's default host name point at the address in use: the whole page when
// the address becomes known (a loaded or generated document), then whatever each change brings,
// in the same editing step as that change.
import { Extension } from "@tiptap/core";
import type { MarkType, Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Plugin, type Transaction } from "@tiptap/pm/state";
import { defaultBoxHost } from "../../../core/config";

export function rewriteApplianceLink(href: string, boxAddress: string, host = defaultBoxHost): string {
  const prefix = `http://${host}`;
  if (!boxAddress || !href.includes(host) || boxAddress === prefix) return href;
  return href.replace(prefix, boxAddress);
}

/** Rewrites the links between `from` and `to` in `tr`; true when one changed. */
function rewriteLinks(tr: Transaction, doc: ProseMirrorNode, from: number, to: number, address: string, link: MarkType): boolean {
  let changed = false;
  doc.nodesBetween(from, to, (node, pos) => {
    const mark = node.isText ? link.isInSet(node.marks) : undefined;
    const href = mark?.attrs.href as string | undefined;
    if (!mark || !href) return;
    const rewritten = rewriteApplianceLink(href, address);
    if (rewritten === href) return;
    tr.addMark(pos, pos + node.nodeSize, link.create({ ...mark.attrs, href: rewritten }));
    changed = true;
  });
  return changed;
}

/** The part of `after` that differs from `before`, marks included. */
function changedPart(before: ProseMirrorNode, after: ProseMirrorNode): { from: number; to: number } | null {
  const from = before.content.findDiffStart(after.content);
  if (from === null) return null;
  const end = before.content.findDiffEnd(after.content) ?? { a: before.content.size, b: after.content.size };
  // Repeated content lets both ends of the comparison overlap: widen to the whole change.
  return { from, to: end.b + Math.max(0, from - Math.min(end.a, end.b)) };
}

declare module "@tiptap/core" {
  interface Storage {
    linkAddressRewrite: { boxAddress: string };
  }
  interface Commands<ReturnType> {
    linkAddressRewrite: {
      /** Sets the appliance address in use and points every link of the page at it. */
      useApplianceAddress: (address: string) => ReturnType;
    };
  }
}

const inUse = (address: string) => Boolean(address) && address !== `http://${defaultBoxHost}`;

export const LinkAddressRewrite = Extension.create({
  name: "linkAddressRewrite",
  addStorage: () => ({ boxAddress: "" }),
  addCommands() {
    return {
      useApplianceAddress:
        (address) =>
        ({ tr, state, editor }) => {
          editor.storage.linkAddressRewrite.boxAddress = address;
          if (!inUse(address)) return true;
          if (rewriteLinks(tr, state.doc, 0, state.doc.content.size, address, state.schema.marks.link)) tr.setMeta("addToHistory", false);
          return true;
        },
    };
  },
  addProseMirrorPlugins() {
    const editor = this.editor;
    return [
      new Plugin({
        appendTransaction: (transactions, old, state) => {
          const address = editor.storage.linkAddressRewrite.boxAddress;
          if (!inUse(address) || !transactions.some((tr) => tr.docChanged)) return null;
          const part = changedPart(old.doc, state.doc);
          if (!part) return null;
          const tr = state.tr;
          return rewriteLinks(tr, state.doc, part.from, part.to, address, state.schema.marks.link) ? tr : null;
        },
      }),
    ];
  },
});
