import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { FileText, FolderClosed } from "lucide-react";
import type { ReactNode } from "react";
import { useText } from "../../core/i18n";
import { Spinner } from "../../core/ui/Spinner";
import type { ContextKind } from "./contextItems";

type Props = {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  creating: ReadonlySet<ContextKind>;
  onCreate: (kind: ContextKind) => void;
  /** The button the menu opens from. */
  children: ReactNode;
};

function Entry({ label, line, icon, busy, onSelect }: { label: string; line: string; icon: ReactNode; busy: boolean; onSelect: () => void }) {
  return (
    <DropdownMenu.Item
      disabled={busy}
      onSelect={onSelect}
      className="flex cursor-pointer items-start gap-3 rounded-lg p-3 outline-none data-[disabled]:cursor-not-allowed data-[disabled]:opacity-60 data-[highlighted]:bg-gray-100"
    >
      <span className="mt-0.5 flex size-8 shrink-0 items-center justify-center rounded-lg bg-gray-50">{busy ? <Spinner className="size-4 text-gray-500" /> : icon}</span>
      <span className="flex flex-col">
        <span className="text-sm font-medium text-gray-900">{label}</span>
        <span className="text-xs text-gray-500">{line}</span>
      </span>
    </DropdownMenu.Item>
  );
}

/** The two things the index creates: a folder and a document template. */
export function CreateMenu({ open, onOpenChange, creating, onCreate, children }: Props) {
  const t = useText();
  const folderBusy = creating.has("folder");
  const templateBusy = creating.has("template");
  return (
    <DropdownMenu.Root open={open} onOpenChange={onOpenChange} modal={false}>
      <DropdownMenu.Trigger asChild>{children}</DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="end" sideOffset={8} className="z-50 w-80 rounded-xl border border-gray-100 bg-white p-1 shadow-lg">
          <Entry
            label={folderBusy ? "Creating folder..." : "Folder"}
            line="Store and search documents with AI"
            icon={<FolderClosed className="size-5 text-green-600" />}
            busy={folderBusy}
            onSelect={() => onCreate("folder")}
          />
          <Entry
            label={templateBusy ? "Creating template..." : t("dc.create.documentTemplate")}
            line={t("dc.create.documentTemplateDescription")}
            icon={<FileText className="size-5 text-blue-600" />}
            busy={templateBusy}
            onSelect={() => onCreate("template")}
          />
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
