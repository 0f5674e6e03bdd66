import { Check, PanelLeft, Pencil, Plus, Settings, X } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useState } from "react";
import { Link } from "react-router";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { openNewChat } from "../../core/navigation/newChat";
import { useSidebarToggle } from "../../core/navigation/sidebarToggle";
import { useRouter } from "../../core/routing/useRouter";

export interface ChatHeaderProps {
  chatId: string;
  /** The chat's name, if it has one. */
  name: string | undefined;
  /** True while the chat has no record on the appliance yet. */
  isNew: boolean;
}

function useRename(chatId: string, isNew: boolean, onDone: () => void) {
  const utils = useTRPCUtils();
  const fail = (error: { message: string }) => toast.error(error.message);
  // Not sent again by itself: a lost answer would create the chat twice.
  const refresh = () => {
    void utils.invalidate("chat.getChat", chatId);
    void utils.invalidate("chat.getLast");
  };
  const create = useMutation("chat.createCustomChat", {
    retry: false,
    onSuccess: () => {
      refresh();
      onDone();
    },
    // The chat may exist all the same (its answer lost on the way): then trying again renames it.
    onError: (error) => {
      refresh();
      fail(error);
    },
  });
  const update = useMutation("chat.setChat", {
    onSuccess: () => {
      void utils.invalidate("chat.getChat", chatId);
      onDone();
    },
    onError: fail,
  });
  return {
    saving: create.isPending || update.isPending,
    save: (name: string) => (isNew ? create.mutate({ id: chatId, name }) : update.mutate({ chatId, name })),
  };
}

/** The chat's top bar: sidebar toggle, new chat, and the name with its editor. */
export function ChatHeader({ chatId, name, isNew }: ChatHeaderProps) {
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState("");
  const utils = useTRPCUtils();
  const router = useRouter();
  const toggleSidebar = useSidebarToggle();
  const { saving, save } = useRename(chatId, isNew, () => setEditing(false));
  const title = saving ? "Loading..." : name || "Nuova chat";

  const startEditing = () => {
    setDraft(name ?? "");
    setEditing(true);
  };

  return (
    <header className="absolute inset-x-0 top-0 z-20 flex h-[60px] items-center gap-2 bg-white/80 px-4 backdrop-blur">
      <button type="button" aria-label="Toggle Sidebar" onClick={toggleSidebar} className="flex size-7 items-center justify-center rounded hover:bg-gray-100">
        <PanelLeft className="size-4" />
      </button>
      <button
        type="button"
        aria-label="Nuova chat"
        onClick={() => void openNewChat(utils, router.push)}
        className="flex size-7 items-center justify-center rounded-md bg-gray-900 text-white hover:bg-gray-700"
      >
        <Plus className="size-4" />
      </button>
      {editing ? (
        <form
          className="flex min-w-0 items-center gap-1"
          onSubmit={(event) => {
            event.preventDefault();
            save(draft);
          }}
        >
          <input
            aria-label="Nome della chat"
            autoFocus
            value={draft}
            onChange={(event) => setDraft(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Escape") setEditing(false);
            }}
            className="min-w-0 rounded-md border border-gray-300 px-2 py-1 text-sm"
          />
          <button type="submit" aria-label="Salva nome" disabled={saving} className="rounded p-1 hover:bg-gray-100">
            <Check className="size-4" />
          </button>
          <button type="button" aria-label="Annulla" onClick={() => setEditing(false)} className="rounded p-1 hover:bg-gray-100">
            <X className="size-4" />
          </button>
        </form>
      ) : (
        <div className="flex min-w-0 items-center gap-1">
          <AnimatePresence mode="wait" initial={false}>
            <motion.h1
              key={title}
              data-testid="chat-title"
              className="truncate font-medium"
              initial={{ opacity: 0, y: -4 }}
              animate={{ opacity: 1, y: 0 }}
              exit={{ opacity: 0, y: 4 }}
              transition={{ duration: 0.15 }}
            >
              {title}
            </motion.h1>
          </AnimatePresence>
          <button type="button" aria-label="Rinomina" disabled={saving} onClick={startEditing} className="rounded p-1 hover:bg-gray-100 disabled:opacity-50">
            <Pencil className="size-3.5" />
          </button>
        </div>
      )}
      <Link
        to={`/inter/chat/${encodeURIComponent(chatId)}/settings`}
        aria-label="Chat settings"
        className="ml-auto flex size-7 shrink-0 items-center justify-center rounded hover:bg-gray-100"
      >
        <Settings className="size-4" />
      </Link>
    </header>
  );
}
