// The installed and registry lists, read from the appliance's answers.
import { useMemo } from "react";
import { useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { readInstalledPlugin, readList, readRegistryPlugin } from "../model/records";

export const INSTALLED_POLL_MS = 10_000;

/** The installed plugins; polled while `poll` holds and a tool server is installed, to keep container states current. */
export function useInstalledPlugins(poll = false) {
  const query = useQuery("plugIn.getMCPPlugins", undefined, {
    refetchInterval: (current) =>
      poll && readList(current.state.data, readInstalledPlugin).some((plugin) => plugin.type === "mcp-plugin") ? INSTALLED_POLL_MS : false,
  });
  const plugins = useMemo(() => readList(query.data, readInstalledPlugin), [query.data]);
  return { query, plugins };
}

export type RegistrySource = "docker" | "our";

export function useRegistry(source: RegistrySource, enabled = true) {
  const query = useQuery(source === "docker" ? "plugIn.getRegistryPlugins" : "plugIn.getOurRegistryPlugins", undefined, { enabled });
  const plugins = useMemo(() => readList(query.data, readRegistryPlugin), [query.data]);
  return { query, plugins };
}

/** After a change to the installed plugins: the list and the chats' enabled plugins are read again. */
export function useRefreshInstalled() {
  const utils = useTRPCUtils();
  return useMemo(() => {
    const list = () => utils.invalidate("plugIn.getMCPPlugins");
    const all = () => Promise.all([list(), utils.invalidate("plugIn.getEnabledMCPPlugins")]);
    /** A switch the appliance confirmed shows at once, before the lists come back. */
    const switched = (id: string, enabled: boolean) => {
      utils.setData("plugIn.getMCPPlugins", undefined, (current) => current?.map((plugin) => (plugin.id === id ? { ...plugin, enabled } : plugin)));
      return all();
    };
    return { list, all, switched };
  }, [utils]);
}
