// The tools page's body: search, the installed and registry tabs, and the dialogs they open.
import * as Tabs from "@radix-ui/react-tabs";
import { useCallback, useDeferredValue, useState } from "react";
import { toast } from "../../core/ui/toast";
import { PluginSettingsDialog } from "../dialogs/PluginSettingsDialog";
import { DeleteConfirmDialog } from "../dialogs/DeleteConfirmDialog";
import { PluginConfigDialog } from "../dialogs/PluginConfigDialog";
import type { InstalledPlugin, RegistryPlugin } from "../model/records";
import { SearchField } from "../../core/ui/SearchField";
import { TabBar } from "../ui/TabBar";
import { InstalledTab } from "./InstalledTab";
import { RegistryTab } from "./RegistryTab";
import { usePluginActions } from "./usePluginActions";
import { useRefreshInstalled, type RegistrySource } from "./usePluginLists";
import { useRegistryInstall } from "./useRegistryInstall";
import { useTimers } from "./useTimers";

type Tab = "installed" | "registry";

const tabs = [
  ["installed", "Installati"],
  ["registry", "Disponibili"],
] as const;

export function PluginManager() {
  const [search, setSearch] = useState("");
  // The lists follow the search in an interruptible render, so typing never waits for them.
  const listSearch = useDeferredValue(search);
  const [tab, setTab] = useState<Tab>("installed");
  const [source, setSource] = useState<RegistrySource>("docker");
  const [configuring, setConfiguring] = useState<RegistryPlugin | null>(null);
  const [settingsOf, setSettingsOf] = useState<InstalledPlugin | null>(null);
  const [confirmDelete, setConfirmDelete] = useState<InstalledPlugin | null>(null);
  const actions = usePluginActions();
  const refresh = useRefreshInstalled();
  const timers = useTimers();
  const showInstalled = useCallback(() => setTab("installed"), []);
  const install = useRegistryInstall(showInstalled);

  const requestInstall = useCallback(
    (plugin: RegistryPlugin) => {
      if (plugin.configSchema && Object.keys(plugin.configSchema).length > 0) setConfiguring(plugin);
      else void install.installDirect(plugin);
    },
    [install],
  );

  const settingsSaved = useCallback(() => {
    toast.success("Configurazione aggiornata con successo!");
    timers.later(() => toast.message("Il container verrà riavviato con la nuova configurazione", { icon: "🔄", duration: 5000 }), 500);
    setSettingsOf(null);
    void refresh.list();
  }, [refresh, timers]);

  return (
    <div className="mx-auto max-w-6xl space-y-4 p-6">
      <SearchField clearable label="Cerca strumenti..." value={search} onChange={setSearch} />
      <Tabs.Root value={tab} onValueChange={(value) => setTab(value as Tab)}>
        <TabBar label="Strumenti" tabs={tabs} />
        <Tabs.Content value="installed">
          <InstalledTab search={listSearch} actions={actions} onConfigure={setSettingsOf} onDelete={setConfirmDelete} />
        </Tabs.Content>
        <Tabs.Content value="registry">
          <RegistryTab
            search={listSearch}
            source={source}
            onSource={setSource}
            installing={install.installing}
            progress={install.progress}
            onInstall={requestInstall}
          />
        </Tabs.Content>
      </Tabs.Root>
      {configuring && <PluginConfigDialog plugin={configuring} onClose={() => setConfiguring(null)} install={install.installWithConfig} />}
      {settingsOf && <PluginSettingsDialog key={settingsOf.id} plugin={settingsOf} onClose={() => setSettingsOf(null)} onSaved={settingsSaved} />}
      {confirmDelete && (
        <DeleteConfirmDialog
          plugin={confirmDelete}
          onCancel={() => setConfirmDelete(null)}
          onConfirm={() => {
            setConfirmDelete(null);
            void actions.deletePlugin(confirmDelete);
          }}
        />
      )}
    </div>
  );
}
