// The built-in tool switches: the user's saved settings where they exist, else the page's own values.
import { useCallback, useState } from "react";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import type { ToolSettings } from "../../core/transport/catalogue";
import { toast } from "../../core/ui/toast";
import { defaultSwitches, shownToolState, type BuiltinToolId } from "../model/builtinTools";

export function useBuiltinSwitches() {
  const utils = useTRPCUtils();
  const settings = useQuery("user.getToolSettings");
  const [local, setLocal] = useState(defaultSwitches);
  const { mutate } = useMutation("user.updateToolSettings", {
    onMutate: async (change) => {
      // The switch moves at once; the saved map follows the change until the appliance answers.
      await utils.cancel("user.getToolSettings");
      const previous = utils.getData("user.getToolSettings");
      if (previous) utils.setData("user.getToolSettings", undefined, { ...previous, ...change });
      return { previous };
    },
    onSuccess: () => {
      toast.success("Impostazioni strumenti aggiornate");
    },
    onError: (error, _change, context) => {
      if (context?.previous) utils.setData("user.getToolSettings", undefined, context.previous);
      toast.error(`Errore nell'aggiornamento dello strumento: ${error.message}`);
    },
    onSettled: () => utils.invalidate("user.getToolSettings"),
  });

  const shown = useCallback((id: BuiltinToolId) => shownToolState(id, settings.data, local), [settings.data, local]);

  const setSwitch = useCallback(
    (id: BuiltinToolId, on: boolean) => {
      const before = local[id];
      setLocal((previous) => ({ ...previous, [id]: on }));
      mutate({ [id]: on } as ToolSettings, { onError: () => setLocal((previous) => ({ ...previous, [id]: before })) });
    },
    [local, mutate],
  );

  return { shown, setSwitch };
}
