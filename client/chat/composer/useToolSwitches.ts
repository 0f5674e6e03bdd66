// The tool switches of one chat: how they start, and saving them for the chat.
import { useCallback, useMemo, useState } from "react";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import type { ChatRecord, EnabledTools } from "../engine/types";
import { fullToolSettings, initialToolSwitches, toggleSettings, type ToolAvailability, type ToolSwitch } from "./toolSwitches";

export const TOOLS_NOT_SAVED = "Impostazioni degli strumenti non salvate: riprova";

export function useToolSwitches(chatId: string, chat: ChatRecord | null | undefined, chatLoading: boolean) {
  const utils = useTRPCUtils();
  const userSettingsQuery = useQuery("user.getToolSettings");
  const pluginsQuery = useQuery("plugIn.getEnabledMCPPlugins");
  const { mutate: saveSettings } = useMutation("chat.updateToolSettings", {
    onError: (error) => {
      console.error("Failed to save tool settings:", error);
      toast.error(TOOLS_NOT_SAVED);
    },
  });

  const userSettingsLoading = userSettingsQuery.isLoading;
  const availability: ToolAvailability = useMemo(
    () => ({ userSettings: userSettingsQuery.data, pluginsEnabled: (pluginsQuery.data?.length ?? 0) > 0 }),
    [userSettingsQuery.data, pluginsQuery.data],
  );
  const initial = useMemo(
    () => initialToolSwitches({ chat, chatLoading, userSettingsLoading, ...availability }),
    [chat, chatLoading, userSettingsLoading, availability],
  );

  // The switches start over whenever what they start from changes; toggles apply on top.
  const basis = JSON.stringify(initial);
  const [state, setState] = useState({ basis, switches: initial });
  const current = state.basis === basis ? state : { basis, switches: initial };
  if (current !== state) setState(current);
  const switches = current.switches;

  const chatHasSettings = Boolean(chat?.toolSettings);
  const toggle = useCallback(
    (toolSwitch: ToolSwitch, value: boolean) => {
      const set = (on: boolean) => setState((previous) => ({ ...previous, switches: { ...previous.switches, [toolSwitch.tool]: on } }));
      set(value);
      // Not saved: the switch goes back to what it was, so switching again saves it.
      saveSettings({ chatId, settings: toggleSettings(switches, toolSwitch, value, chatHasSettings, availability) }, { onError: () => set(!value) });
    },
    [availability, chatHasSettings, chatId, saveSettings, switches],
  );

  /** Before a send: a chat without saved switches gets the current ones, without waiting. */
  const saveBeforeSend = useCallback(() => {
    if (chatHasSettings || !userSettingsQuery.isSuccess) return;
    saveSettings({ chatId, settings: fullToolSettings(switches, availability) });
  }, [availability, chatHasSettings, chatId, saveSettings, switches, userSettingsQuery.isSuccess]);

  /**
   * The switches a send goes with. Until the chat's and the user's settings have loaded every
   * switch shows on; a send in that moment waits for them, so a tool switched off is never used.
   */
  const switchesForSend = useCallback(async (): Promise<EnabledTools> => {
    if (!chatLoading && !userSettingsLoading) return switches;
    const [loadedChat, userSettings] = await Promise.all([
      chatLoading ? utils.fetch("chat.getChat", chatId).catch(() => undefined) : chat,
      userSettingsLoading ? utils.fetch("user.getToolSettings").catch(() => undefined) : userSettingsQuery.data,
    ]);
    return initialToolSwitches({ chat: loadedChat, chatLoading: false, userSettingsLoading: false, userSettings, pluginsEnabled: availability.pluginsEnabled });
  }, [availability.pluginsEnabled, chat, chatId, chatLoading, switches, userSettingsLoading, userSettingsQuery.data, utils]);

  return { switches, availability, userSettingsLoading, toggle, saveBeforeSend, switchesForSend };
}
