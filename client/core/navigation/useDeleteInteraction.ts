import { useCallback, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { useMutation, useTRPCUtils } from "../transport/hooks";
import { useLostAnswer } from "../transport/lostAnswer";
import { toast } from "../ui/toast";
import type { RecentInteraction } from "./recentInteractions";

export type InteractionDeletion = {
  /** Starts deleting the entry, unless a deletion from this list is already pending. */
  remove: (entry: RecentInteraction) => void;
  /** Ids whose deletion was started while one is pending; empty once none is. */
  deleting: ReadonlySet<string>;
};

const none: ReadonlySet<string> = new Set();

export const deleteFailed = (entry: Pick<RecentInteraction, "type" | "name">) =>
  `Could not delete the ${entry.type === "chat" ? "chat" : "document"} "${entry.name}"`;

/**
 * Deletes recent entries one at a time. Leaves the open item first, so its screen does not load
 * a record that is going away; the list follows from the invalidations after the server answers.
 * A deletion whose answer was lost counts as done once the list no longer holds the entry.
 */
export function useDeleteInteraction(): InteractionDeletion {
  const utils = useTRPCUtils();
  const { deleteOnce } = useLostAnswer();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const deleteChat = useMutation("chat.deleteChat");
  const deleteEditor = useMutation("editor.delete");
  const pending = useRef(false);
  const [deleting, setDeleting] = useState(none);

  const remove = useCallback(
    (entry: RecentInteraction) => {
      if (pending.current) return;
      pending.current = true;
      setDeleting(new Set([entry.id]));
      if (pathname.includes(entry.id)) void navigate("/");
      const lastList = entry.type === "chat" ? "chat.getLast" : "editor.getLast";
      const mutation = entry.type === "chat" ? deleteChat : deleteEditor;
      deleteOnce({ list: lastList, id: entry.id }, () => mutation.mutateAsync(entry.id))
        .then((answer) => {
          const id = answer?.id ?? entry.id;
          return Promise.all([utils.invalidate("chat.getChat", id), utils.invalidate(lastList), utils.invalidate("chat.getMessage", id)]);
        })
        .catch((error: unknown) => {
          console.error("Delete interaction error:", error);
          toast.error(deleteFailed(entry));
          // The appliance may have deleted it all the same, its answer lost on the way.
          return utils.invalidate(lastList);
        })
        .finally(() => {
          pending.current = false;
          setDeleting(none);
        });
    },
    [pathname, navigate, utils, deleteOnce, deleteChat, deleteEditor],
  );

  return { remove, deleting };
}
