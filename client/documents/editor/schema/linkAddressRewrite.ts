// Links to the appliance's default host name point at the address in use, in the same editing
// step as the change that brought them.
import { combineTransactionSteps, Extension, getChangedRanges } from "@tiptap/core";
import { Plugin } from "@tiptap/pm/state";
import { defaultBoxHost } from "../../../core/config";

export function rewriteApplianceLink(href: string, boxAddress: string, host = defaultBoxHost): string {
  const prefix = `http://${host}`;
  if (!boxAddress || !href.includes(host) || boxAddress === prefix) return href;
  return href.replace(prefix, boxAddress);
}

declare module "@tiptap/core" {
  interface Storage {
    linkAddressRewrite: { boxAddress: string; use: (address: string) => void };
  }
}

/** The address in use is set with `editor.storage.linkAddressRewrite.use(address)`. */
export const LinkAddressRewrite = Extension.create({
  name: "linkAddressRewrite",
  addStorage: () => ({
    boxAddress: "",
    use(this: { boxAddress: string }, address: string) {
      this.boxAddress = address;
    },
  }),
  addProseMirrorPlugins() {
    const editor = this.editor;
    const boxAddress = () => editor.storage.linkAddressRewrite.boxAddress;
    return [
      new Plugin({
        appendTransaction: (transactions, old, state) => {
          const address = boxAddress();
          if (!address || address === `http://${defaultBoxHost}` || !transactions.some((tr) => tr.docChanged)) return null;
          const linkType = state.schema.marks.link;
          let tr = null;
          const changed = getChangedRanges(combineTransactionSteps(old.doc, [...transactions]));
          for (const { newRange } of changed) state.doc.nodesBetween(newRange.from, Math.min(newRange.to, state.doc.content.size), (node, pos) => {
            const link = node.isText ? node.marks.find((mark) => mark.type === linkType) : undefined;
            const href = link?.attrs.href as string | undefined;
            if (!link || !href) return;
            const rewritten = rewriteApplianceLink(href, address);
            if (rewritten === href) return;
            tr ??= state.tr;
            tr.addMark(pos, pos + node.nodeSize, linkType.create({ ...link.attrs, href: rewritten }));
          });
          return tr;
        },
      }),
    ];
  },
});
