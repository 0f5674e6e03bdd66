import * as Popover from "@radix-ui/react-popover";
import { Palette } from "lucide-react";
import type { Editor } from "@tiptap/core";
import { highlightColors, textColors, type Swatch } from "./colors";

function Row({ title, swatches, choose }: { title: string; swatches: Swatch[]; choose: (swatch: Swatch) => void }) {
  return (
    <div className="mb-2">
      <p className="mb-1 text-xs font-medium text-gray-500">{title}</p>
      <div className="flex gap-1">
        {swatches.map((swatch) => (
          <Popover.Close asChild key={swatch.name}>
            <button
              type="button"
              title={swatch.name}
              aria-label={`${title}: ${swatch.name}`}
              onClick={() => choose(swatch)}
              className="size-6 rounded-full border border-gray-300"
              style={{ background: swatch.value ?? "white" }}
            />
          </Popover.Close>
        ))}
      </div>
    </div>
  );
}

export function ColorPicker({ editor }: { editor: Editor }) {
  return (
    <Popover.Root>
      <Popover.Trigger asChild>
        <button type="button" title="Text Color" aria-label="Text Color" className="flex size-8 shrink-0 items-center justify-center rounded text-gray-600 hover:bg-gray-100">
          <Palette aria-hidden className="size-4" />
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content sideOffset={4} className="z-50 rounded-lg border border-gray-200 bg-white p-3 shadow-md" onOpenAutoFocus={(event) => event.preventDefault()}>
          <Row
            title="Text Color"
            swatches={textColors}
            choose={({ value }) => (value ? editor.chain().focus().setColor(value).run() : editor.chain().focus().unsetColor().run())}
          />
          <Row
            title="Highlight Color"
            swatches={highlightColors}
            choose={({ value }) => (value ? editor.chain().focus().setHighlight({ color: value }).run() : editor.chain().focus().unsetHighlight().run())}
          />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
