// A section's prompt: paragraphs and headings of levels 3 and 4, with "@" mentions of the questions.
import Mention from "@tiptap/extension-mention";
import { Placeholder } from "@tiptap/extensions";
import { EditorContent, useEditor } from "@tiptap/react";
import StarterKit from "@tiptap/starter-kit";
import type { SuggestionProps } from "@tiptap/suggestion";
import { useEffect, useState } from "react";
import { promtFromDb } from "../promptFormat";
import { matchMentions, type Mentionable } from "../sections";
import { MentionList, moveHighlight, type MentionMenu } from "./MentionList";
import "./prompt.css";

type Props = { value: string; fields: Mentionable[]; onChange: (json: string) => void; label: string; readOnly?: boolean };

/** What the editor's extensions read and call; kept current by the component. */
class Bridge {
  fields: Mentionable[] = [];
  menu: MentionMenu | null = null;
  onChange: (json: string) => void = () => {};
  private setMenu: (menu: MentionMenu | null) => void = () => {};

  sync(fields: Mentionable[], onChange: (json: string) => void, setMenu: (menu: MentionMenu | null) => void): void {
    this.fields = fields;
    this.onChange = onChange;
    this.setMenu = setMenu;
  }

  showMenu(menu: MentionMenu | null): void {
    this.menu = menu;
    this.setMenu(menu);
  }
}

function promptExtensions(bridge: Bridge) {
  return [
    StarterKit.configure({
      heading: { levels: [3, 4] },
      bulletList: false,
      orderedList: false,
      listItem: false,
      listKeymap: false,
      blockquote: false,
      codeBlock: false,
      horizontalRule: false,
      hardBreak: false,
    }),
    Placeholder.configure({ placeholder: "Type your prompt here... Use @ to mention integrations" }),
    Mention.configure({
      HTMLAttributes: { class: "rounded bg-blue-100 px-1 text-blue-800" },
      renderText: ({ node }) => `@@${String(node.attrs.label ?? node.attrs.id)}@@`,
      renderHTML: ({ options, node }) => ["span", options.HTMLAttributes, `@@${String(node.attrs.label ?? node.attrs.id)}@@`],
      suggestion: {
        char: "@",
        items: ({ query }) => matchMentions(bridge.fields, query),
        render: () => {
          const show = (props: SuggestionProps<Mentionable>) => {
            const rect = props.clientRect?.();
            const current = bridge.menu;
            bridge.showMenu({
              items: props.items,
              // The highlight returns to the first entry whenever the list changes.
              highlighted: current && sameItems(current.items, props.items) ? current.highlighted : 0,
              left: rect?.left ?? 0,
              top: (rect?.bottom ?? 0) + 4,
              pick: (item) => props.command({ id: item.id, label: item.name }),
            });
          };
          return {
            onStart: show,
            onUpdate: show,
            onExit: () => bridge.showMenu(null),
            onKeyDown: ({ event }) => {
              const current = bridge.menu;
              if (!current) return false;
              if (event.key === "Escape") {
                bridge.showMenu(null);
                return true;
              }
              if (event.key === "Enter") {
                const item = current.items[current.highlighted];
                if (item) current.pick(item);
                return true;
              }
              const next = moveHighlight(current.highlighted, current.items.length, event.key);
              if (next === null) return false;
              bridge.showMenu({ ...current, highlighted: next });
              return true;
            },
          };
        },
      },
    }),
  ];
}

export function EditorSmall({ value, fields, onChange, label, readOnly = false }: Props) {
  const [menu, setMenu] = useState<MentionMenu | null>(null);
  const [bridge] = useState(() => new Bridge());
  useEffect(() => bridge.sync(fields, onChange, setMenu), [bridge, fields, onChange]);

  const editor = useEditor({
    extensions: promptExtensions(bridge),
    content: promtFromDb(value),
    editorProps: { attributes: { "aria-label": label, class: "min-h-20 max-w-none px-3 py-2 text-sm outline-none" } },
    onUpdate: ({ editor: current }) => bridge.onChange(JSON.stringify(current.getJSON())),
  });

  useEffect(() => {
    if (editor && !editor.isDestroyed && editor.isEditable === readOnly) editor.setEditable(!readOnly, false);
  }, [editor, readOnly]);

  // The stored prompt changed elsewhere (a re-fetch, an extraction): show it unless the user is typing.
  useEffect(() => {
    if (!editor || editor.isDestroyed || editor.isFocused) return;
    if (JSON.stringify(editor.getJSON()) === JSON.stringify(promtFromDb(value))) return;
    editor.commands.setContent(promtFromDb(value), { emitUpdate: false });
  }, [editor, value]);

  return (
    <div className="prompt-editor rounded-md border border-gray-300 bg-white focus-within:border-blue-500">
      <EditorContent editor={editor} />
      {menu && <MentionList menu={menu} />}
    </div>
  );
}

function sameItems(a: Mentionable[], b: Mentionable[]): boolean {
  return a.length === b.length && a.every((item, i) => item.id === b[i].id);
}
