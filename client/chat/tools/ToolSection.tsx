import * as Collapsible from "@radix-ui/react-collapsible";
import { ChevronDown } from "lucide-react";
import { useState, type ReactNode } from "react";

/** A collapsible block of a tool card: a header line that opens and closes the body. */
export function ToolSection({ title, children }: { title: ReactNode; children: ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <Collapsible.Root open={open} onOpenChange={setOpen} className="mt-1">
      <Collapsible.Trigger className="flex items-center gap-1 text-sm text-gray-700 hover:text-gray-900">
        <span>{title}</span>
        <ChevronDown aria-hidden className={`size-4 transition-transform ${open ? "rotate-180" : ""}`} />
      </Collapsible.Trigger>
      <Collapsible.Content className="mt-2 flex flex-wrap gap-2">{children}</Collapsible.Content>
    </Collapsible.Root>
  );
}
