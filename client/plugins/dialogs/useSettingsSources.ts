// What the settings dialog starts from: saved settings, the plugin's schema, the catalogue.
import { useEffect, useMemo, useState } from "react";
import { useQuery } from "../../core/transport/hooks";
import { loadCatalogue, type CatalogueServers } from "../catalogue/mcpCatalogue";
import { formFields } from "../config/formFields";
import { formSchema, ownSchema, registryEntryOf } from "../config/pluginSchema";
import { isObject, type InstalledPlugin } from "../model/records";
import { useRegistry } from "../page/usePluginLists";

export function useSettingsSources(plugin: InstalledPlugin) {
  const saved = useQuery("plugIn.getUserConfig", { pluginId: plugin.id });
  const ours = useRegistry("our");
  const publicRegistry = useRegistry("docker");
  const [catalogue, setCatalogue] = useState<CatalogueServers | null>(null);
  useEffect(() => {
    let live = true;
    void loadCatalogue().then((servers) => live && setCatalogue(servers));
    return () => {
      live = false;
    };
  }, []);

  const ready = saved.isSuccess && !ours.query.isPending && !publicRegistry.query.isPending && catalogue !== null;
  const schemas = useMemo(() => {
    const entry = registryEntryOf(plugin, ours.plugins, publicRegistry.plugins);
    const own = ownSchema(plugin, entry);
    const form = formSchema(own, catalogue ?? {}, plugin);
    return { own, ownFields: formFields(own), fields: formFields(form.schema) };
  }, [plugin, ours.plugins, publicRegistry.plugins, catalogue]);

  const savedSettings = isObject(saved.data) ? saved.data.settings : undefined;
  return { ready, saved, savedSettings, ...schemas };
}
