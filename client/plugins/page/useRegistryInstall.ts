// Installing from a registry: at once for a plugin without settings (with a simulated progress
// bar), or with the values of the configuration dialog.
import { useCallback, useMemo, useState } from "react";
import type { PluginRecord } from "../../core/transport/catalogue";
import { useMutation } from "../../core/transport/hooks";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { toast } from "../../core/ui/toast";
import type { FormValues } from "../config/formFields";
import { installedFrom } from "../model/lostOutcome";
import type { RegistryPlugin } from "../model/records";
import { nextProgress } from "../model/registryFormat";
import { useBusyIds } from "./useBusyIds";
import { useRefreshInstalled } from "./usePluginLists";
import { useTimers } from "./useTimers";

const PROGRESS_TICK_MS = 500;
const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function useRegistryInstall(onInstalled: () => void) {
  const refresh = useRefreshInstalled();
  const timers = useTimers();
  const installing = useBusyIds();
  const [progress, setProgress] = useState<Readonly<Record<string, number>>>({});
  const { mutateAsync: send } = useMutation("plugIn.installFromRegistry");
  const { createOnce } = useLostAnswer();
  // A lost answer: the plugin the appliance installed is found in the installed list, not installed twice.
  const install = useCallback(
    (plugin: RegistryPlugin, config?: FormValues) =>
      createOnce({ list: "plugIn.getMCPPlugins", matches: (entry) => installedFrom(entry, plugin.id) }, () =>
        send({ id: plugin.id, ...(config ? { config } : {}), registryPlugin: plugin.raw as PluginRecord }),
      ),
    [createOnce, send],
  );

  const setProgressOf = useCallback((id: string, next: (current: number | undefined) => number | undefined) => {
    setProgress((previous) => {
      const { [id]: current, ...others } = previous;
      const value = next(current);
      return value === undefined ? others : { ...others, [id]: value };
    });
  }, []);

  const installDirect = useCallback(
    async (plugin: RegistryPlugin) => {
      if (!installing.start(plugin.id, true)) return;
      setProgressOf(plugin.id, () => 0);
      const stopTicking = timers.every(
        () => setProgressOf(plugin.id, (current) => (current === undefined ? undefined : nextProgress(current, Math.random()))),
        PROGRESS_TICK_MS,
      );
      try {
        await install(plugin);
        toast.success("✅ Strumento installato con successo");
        void refresh.list();
        onInstalled();
        // The appliance finishes setting the container up after it answers.
        timers.later(() => void refresh.all(), 2000);
      } catch (error) {
        toast.error(`❌ Errore installazione: ${messageOf(error)}`);
      } finally {
        stopTicking();
        installing.finish(plugin.id);
        setProgressOf(plugin.id, () => undefined);
      }
    },
    [install, installing, onInstalled, refresh, setProgressOf, timers],
  );

  /** Installs with the dialog's values; answers whether it worked (the dialog stays open otherwise). */
  const installWithConfig = useCallback(
    async (plugin: RegistryPlugin, config: FormValues) => {
      const name = plugin.name ?? plugin.id;
      try {
        await install(plugin, config);
      } catch (error) {
        toast.error(`Errore nell'installazione: ${messageOf(error)}`);
        return false;
      }
      toast.success(`${name} installato con successo!`);
      timers.later(() => toast.message(`${name} è ora disponibile nella chat!`, { icon: "✅", duration: 5000 }), 1000);
      void refresh.all();
      onInstalled();
      return true;
    },
    [install, onInstalled, refresh, timers],
  );

  return useMemo(
    () => ({ installDirect, installWithConfig, installing: installing.shown, progress }),
    [installDirect, installWithConfig, installing.shown, progress],
  );
}
