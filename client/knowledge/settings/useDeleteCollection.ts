// Deleting a collection: it leaves the list at once and comes back when the appliance refuses.
import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useText } from "../../core/i18n";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { toast } from "../../core/ui/toast";

export const DELETED = "Vector database deleted successfully";
export const DELETE_FAILED = "Failed to delete vector database";

export function useDeleteCollection(record: CollectionRecord) {
  const t = useText();
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const remove = useMutation("vector.delete");
  const { deleteOnce } = useLostAnswer();
  const [deleting, setDeleting] = useState(false);
  const busy = useRef(false);

  const run = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setDeleting(true);
    const { id } = record;
    const back = `/dc/vector/${encodeURIComponent(id)}`;
    await utils.cancel("vector.getAll");
    const before = utils.getData("vector.getAll");
    utils.setData("vector.getAll", undefined, (list) => list?.filter((entry) => entry.id !== id));
    void navigate("/dc");
    try {
      const answer = await deleteOnce({ list: "vector.getAll", id }, () =>
        remove.mutateAsync({ id, emdegging: typeof record.embedding === "string" ? record.embedding : "V2" }),
      );
      // undefined: the answer was lost and the collection is gone.
      if (answer === "ok" || answer === undefined) {
        toast.success(DELETED);
      } else {
        utils.setData("vector.getAll", undefined, before);
        toast.error(t("vector.settings.deleteError") ?? DELETE_FAILED);
        void navigate(back);
      }
    } catch (error) {
      console.error("Delete vector error:", error);
      utils.setData("vector.getAll", undefined, before);
      toast.error(DELETE_FAILED);
      void navigate(back);
    } finally {
      busy.current = false;
      setDeleting(false);
      void utils.invalidate("vector.getAll");
    }
  }, [record, utils, navigate, deleteOnce, remove, t]);

  return { deleting, run };
}
