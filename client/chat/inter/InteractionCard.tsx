import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { BookOpen, Ellipsis, Heart, MessageSquare, Trash2 } from "lucide-react";
import { motion } from "motion/react";
import { memo, useState, type ReactNode } from "react";
import { Link } from "react-router";
import { Spinner } from "../../core/ui/Spinner";
import { displayName, isChat, kindLabel, type InteractionItem } from "./interactions";

type Props = {
  item: InteractionItem;
  favourite: boolean;
  deleting: boolean;
  onToggleLove: (item: InteractionItem) => void;
  onDelete: (item: InteractionItem) => void;
  /** Enters, leaves and moves with a short animation; search results show at once instead. */
  animated: boolean;
};

const actionButton = "relative z-10 flex size-8 items-center justify-center rounded-full hover:bg-gray-100";

/**
 * The card's action menu. Its menu machinery is built on the first press only: a long list then
 * costs one plain button per card.
 */
function ItemMenu({ name, deleting, onDelete }: { name: string; deleting: boolean; onDelete: () => void }) {
  const [open, setOpen] = useState(false);
  // Once built, the menu stays mounted so that closing it gives focus back to the same button.
  const [built, setBuilt] = useState(false);
  const button = (
    <button
      type="button"
      aria-label={`Azioni per ${name}`}
      aria-busy={deleting}
      className={actionButton}
      onClick={
        built
          ? undefined
          : () => {
              setBuilt(true);
              setOpen(true);
            }
      }
    >
      {deleting ? <Spinner className="size-4 text-gray-400" /> : <Ellipsis className="size-4 text-gray-500" />}
    </button>
  );
  if (!built) return button;
  return (
    <DropdownMenu.Root open={open} modal={false} onOpenChange={setOpen}>
      <DropdownMenu.Trigger asChild>{button}</DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="end" sideOffset={4} className="z-50 rounded-lg border border-gray-100 bg-white p-1 shadow-lg">
          <DropdownMenu.Item
            onSelect={onDelete}
            className="flex cursor-pointer items-center gap-2 rounded px-3 py-2 text-sm text-red-600 outline-none data-[highlighted]:bg-red-50"
          >
            <Trash2 className="size-4" />
            Delete Chat
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

function AnimatedItem({ children }: { children: ReactNode }) {
  return (
    <motion.li layout initial={{ opacity: 0, scale: 0.97 }} animate={{ opacity: 1, scale: 1 }} exit={{ opacity: 0, scale: 0.97 }} transition={{ duration: 0.15 }}>
      {children}
    </motion.li>
  );
}

export const InteractionCard = memo(function InteractionCard({ item, favourite, deleting, onToggleLove, onDelete, animated }: Props) {
  const Icon = isChat(item) ? MessageSquare : BookOpen;
  const loved = item.loved === true;
  const name = displayName(item);
  const Item = animated ? AnimatedItem : "li";
  return (
    <Item>
      <div className="relative flex items-center gap-3 rounded-xl border border-gray-100 bg-white p-4 transition hover:border-gray-200 hover:shadow-sm">
        <span className={`flex size-10 shrink-0 items-center justify-center rounded-lg ${favourite ? "bg-purple-50 text-purple-600" : "bg-gray-50 text-gray-500"}`}>
          <Icon className="size-5" data-icon={isChat(item) ? "chat" : "document"} />
        </span>
        <Link to={item.link} className="flex min-w-0 flex-1 flex-col after:absolute after:inset-0">
          <span className="truncate text-sm font-medium text-gray-900">{name}</span>
          <span className="text-xs text-gray-500">{kindLabel(item)}</span>
        </Link>
        <button
          type="button"
          aria-label={loved ? `Rimuovi ${name} dai preferiti` : `Aggiungi ${name} ai preferiti`}
          aria-pressed={loved}
          onClick={() => onToggleLove(item)}
          className={actionButton}
        >
          <Heart className={`size-4 ${loved ? "fill-red-500 text-red-500" : "text-gray-400"}`} />
        </button>
        <ItemMenu name={name} deleting={deleting} onDelete={() => onDelete(item)} />
      </div>
    </Item>
  );
});
