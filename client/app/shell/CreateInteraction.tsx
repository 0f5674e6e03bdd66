import { BookOpen, ChevronsUpDown, MessageCircle } from "lucide-react";
import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { useTRPCUtils } from "../../core/transport/hooks";
import { openNewChat } from "../../core/navigation/newChat";
import { useRouter } from "../../core/routing/useRouter";

const item = "flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 outline-none data-[highlighted]:bg-gray-100";

/** "Crea interazione": a new chat or a new document. */
export function CreateInteraction() {
  const utils = useTRPCUtils();
  const { push } = useRouter();
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className="flex w-full items-center justify-between rounded-md bg-blue-700 px-3 py-2 text-sm font-medium text-white hover:bg-blue-800"
        >
          <span>Crea interazione</span>
          <ChevronsUpDown className="size-4" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          align="start"
          sideOffset={4}
          className="z-50 min-w-(--radix-dropdown-menu-trigger-width) rounded-lg border border-gray-200 bg-white p-1 text-sm shadow-md"
        >
          <DropdownMenu.Item className={item} onSelect={() => void openNewChat(utils, push)}>
            <MessageCircle className="size-4" />
            Nuova chat
          </DropdownMenu.Item>
          <DropdownMenu.Item className={item} onSelect={() => push("/inter/editor")}>
            <BookOpen className="size-4" />
            Nuovo editor
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
