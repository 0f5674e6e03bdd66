import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { ChevronDown } from "lucide-react";
import type { Editor } from "@tiptap/core";
import { blockTypes } from "./blockTypes";

export function TextTypeDropdown({ editor, current }: { editor: Editor; current: string }) {
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button type="button" className="flex h-8 shrink-0 items-center gap-1 rounded px-2 text-sm text-gray-700 hover:bg-gray-100" aria-label={`Block type: ${current}`}>
          {current}
          <ChevronDown aria-hidden className="size-3" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="start" sideOffset={4} className="z-50 min-w-44 rounded-lg border border-gray-200 bg-white p-1 text-sm shadow-md" onCloseAutoFocus={(event) => event.preventDefault()}>
          <DropdownMenu.Label className="px-2 py-1 text-xs font-medium text-gray-500">Turn Into</DropdownMenu.Label>
          {blockTypes.map((type) => (
            <DropdownMenu.Item
              key={type.label}
              onSelect={() => type.apply(editor.chain().focus()).run()}
              className={`cursor-default rounded px-2 py-1.5 outline-none data-[highlighted]:bg-gray-100 ${type.label === current ? "bg-blue-50 font-medium text-blue-700" : ""}`}
            >
              {type.label}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
