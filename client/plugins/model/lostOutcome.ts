// Whether a call whose answer was lost took effect, told by the installed list as the appliance holds it now.
import { readInstalledPlugin, readList } from "./records";

/** After a start or a stop: the plugin's container is in the state the call asked for. */
export const containerIs = (list: unknown, pluginId: string, status: "running" | "stopped") =>
  readList(list, readInstalledPlugin).some((plugin) => plugin.id === pluginId && plugin.containerStatus === status);

/** An entry of the installed list that was installed from the registry entry `registryId`. */
export const installedFrom = (entry: unknown, registryId: string) => readInstalledPlugin(entry)?.details.registryId === registryId;
