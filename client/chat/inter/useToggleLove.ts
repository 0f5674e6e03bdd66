import { useCallback, useRef } from "react";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { withLoved, type InteractionItem } from "./interactions";

/**
 * The heart: the cached list flips at once so the card changes section, the server is told, and the
 * list is fetched again. A refused change puts the flag back. Presses on an item whose change is
 * still on its way are ignored, so the server never sees two flags out of order.
 */
export function useToggleLove() {
  const utils = useTRPCUtils();
  const setLove = useMutation("interaction.setLove");
  const pending = useRef(new Set<string>());

  return useCallback(
    async (item: InteractionItem) => {
      if (pending.current.has(item.id)) return;
      pending.current.add(item.id);
      const was = item.loved === true;
      await utils.cancel("interaction.getAll");
      utils.setData("interaction.getAll", undefined, (list) => withLoved(list, item.id, !was));
      try {
        await setLove.mutateAsync({ id: item.id, loved: !was, type: item.type });
        await utils.invalidate("interaction.getAll");
      } catch (error) {
        console.error("Set favourite error:", error);
        utils.setData("interaction.getAll", undefined, (list) => withLoved(list, item.id, was));
        toast.error("Impossibile aggiornare i preferiti");
      } finally {
        pending.current.delete(item.id);
      }
    },
    [utils, setLove],
  );
}
