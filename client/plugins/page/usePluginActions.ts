// What a row of the installed list does: switch, start and stop the container, update, delete.
import { useCallback, useMemo, useState } from "react";
import { useMutation } from "../../core/transport/hooks";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { toast } from "../../core/ui/toast";
import { updateRegistryId } from "../config/pluginSchema";
import { containerIs } from "../model/lostOutcome";
import { readInstalledPlugin, readList, type InstalledPlugin } from "../model/records";
import { useBusyIds } from "./useBusyIds";
import { useLimitedCall } from "./useLimitedCall";
import { useRefreshInstalled } from "./usePluginLists";

export type ContainerOperation = "starting" | "stopping";

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function usePluginActions() {
  const refresh = useRefreshInstalled();
  const call = useLimitedCall();
  const switching = useBusyIds();
  const containers = useBusyIds<ContainerOperation>();
  const deleting = useBusyIds();
  const updating = useBusyIds();
  const [updatingId, setUpdatingId] = useState<string | null>(null);
  const { mutateAsync: toggle } = useMutation("plugIn.toggle");
  const { doneAnyway, deleteOnce } = useLostAnswer();
  const { mutateAsync: remove } = useMutation("plugIn.delete");

  const switchPlugin = useCallback(
    async (plugin: InstalledPlugin) => {
      if (!switching.start(plugin.id, true)) return;
      try {
        // A switch flips: sent again after a lost answer it would flip back, so the list tells whether it took.
        const enabled = !plugin.enabled;
        await doneAnyway("plugIn.getMCPPlugins", (after) => readList(after, readInstalledPlugin).some((p) => p.id === plugin.id && p.enabled === enabled), () =>
          toggle({ id: plugin.id }),
        );
        toast.success(
          plugin.enabled
            ? "🔴 Strumento disattivato - Le funzionalità sono state rimosse"
            : "🟢 Strumento attivato - Le funzionalità sono ora disponibili",
        );
        void refresh.switched(plugin.id, !plugin.enabled);
      } catch (error) {
        toast.error(`Errore nell'aggiornamento dello strumento: ${messageOf(error)}`);
      } finally {
        switching.finish(plugin.id);
      }
    },
    [refresh, switching, doneAnyway, toggle],
  );

  const runContainer = useCallback(
    async (plugin: InstalledPlugin, operation: ContainerOperation) => {
      if (!containers.start(plugin.id, operation)) return;
      const starting = operation === "starting";
      try {
        // Sent again after a lost answer, a start would start twice: the list tells whether it took.
        await doneAnyway("plugIn.getMCPPlugins", (after) => containerIs(after, plugin.id, starting ? "running" : "stopped"), () =>
          call(starting ? "plugIn.startContainer" : "plugIn.stopContainer", { pluginId: plugin.id }),
        );
        toast.success(starting ? "Container avviato" : "Container fermato");
        void refresh.list();
      } catch (error) {
        toast.error(`${starting ? "Errore avvio container: " : "Errore arresto container: "}${messageOf(error)}`);
      } finally {
        containers.finish(plugin.id);
      }
    },
    [call, containers, doneAnyway, refresh],
  );

  const updatePlugin = useCallback(
    async (plugin: InstalledPlugin) => {
      const registryId = updateRegistryId(plugin);
      if (!registryId) {
        toast.error("Cannot update: Registry ID not found for this plugin");
        return;
      }
      // One update at a time, whichever row asked for it.
      if (!updating.start("any", true)) return;
      setUpdatingId(plugin.id);
      try {
        await call("plugIn.updateFromRegistry", { pluginId: plugin.id, registryId });
        toast.success("🎉 Plugin aggiornato con successo!");
        void refresh.list();
      } catch (error) {
        toast.error(`Errore nell'aggiornamento: ${messageOf(error)}`);
      } finally {
        updating.finish("any");
        setUpdatingId(null);
      }
    },
    [call, refresh, updating],
  );

  const deletePlugin = useCallback(
    async (plugin: InstalledPlugin) => {
      if (!deleting.start(plugin.id, true)) return;
      try {
        await deleteOnce({ list: "plugIn.getMCPPlugins", id: plugin.id }, () => remove(plugin.id));
        toast.success("Strumento rimosso");
        void refresh.all();
      } catch (error) {
        toast.error(`Errore nella rimozione: ${messageOf(error)}`);
      } finally {
        deleting.finish(plugin.id);
      }
    },
    [deleting, refresh, deleteOnce, remove],
  );

  return useMemo(
    () => ({
      switchPlugin,
      runContainer,
      updatePlugin,
      deletePlugin,
      switching: switching.shown,
      containers: containers.shown,
      deleting: deleting.shown,
      updatingId,
    }),
    [switchPlugin, runContainer, updatePlugin, deletePlugin, switching.shown, containers.shown, deleting.shown, updatingId],
  );
}

export type PluginActions = ReturnType<typeof usePluginActions>;
