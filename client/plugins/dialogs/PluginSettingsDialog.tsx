// Settings of an installed plugin: its form, custom variables, information and debug views.
import * as Tabs from "@radix-ui/react-tabs";
import { LoaderCircle } from "lucide-react";
import { useMemo, useState } from "react";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { Spinner } from "../../core/ui/Spinner";
import { toast } from "../../core/ui/toast";
import { ConfigForm } from "../config/ConfigForm";
import { firstMissingRequired, requiredMessage, type FormField, type FormValues } from "../config/formFields";
import { redactSettings } from "../config/redact";
import { settingsToSave, startingSettings, unnamedVariable, type CustomVariable } from "../config/savedSettings";
import { iconChoice } from "../model/iconChoice";
import type { InstalledPlugin, Json } from "../model/records";
import { DialogButton, DialogFrame } from "../ui/DialogFrame";
import { PluginIcon } from "../ui/PluginIcon";
import { TabBar } from "../ui/TabBar";
import { DebugTab } from "./DebugTab";
import { InfoTab } from "./InfoTab";
import { useSettingsSources } from "./useSettingsSources";
import { VariablesTab } from "./VariablesTab";

type Props = { plugin: InstalledPlugin; onClose: () => void; onSaved: () => void };

function Header({ plugin }: { plugin: InstalledPlugin }) {
  const version = plugin.details.version;
  return (
    <span className="flex items-center gap-2">
      <PluginIcon choice={iconChoice(plugin.details.icon ?? plugin.icon ?? "🔧")} className="size-8 text-lg" />
      <span>
        {" Impostazioni "}
        {plugin.name}
        {version && <span className="ml-2 text-sm font-normal text-gray-500">v{version}</span>}
      </span>
    </span>
  );
}

const describe = (plugin: InstalledPlugin) =>
  plugin.details.description ?? plugin.desc ?? plugin.description ?? "Configura le impostazioni per questo strumento";

export function PluginSettingsDialog({ plugin, onClose, onSaved }: Props) {
  const sources = useSettingsSources(plugin);
  if (!sources.ready) {
    const failed = sources.saved.isError;
    return (
      <DialogFrame
        testId="plugin-settings-dialog"
        title={<Header plugin={plugin} />}
        description={describe(plugin)}
        onClose={onClose}
        footer={<DialogButton onClick={onClose}>Annulla</DialogButton>}
      >
        {failed ? (
          <div role="alert" className="space-y-3 text-sm">
            <p>Impossibile leggere la configurazione salvata: {sources.saved.error.message}</p>
            <DialogButton onClick={() => void sources.saved.refetch()}>Riprova</DialogButton>
          </div>
        ) : (
          <div className="flex justify-center py-8">
            <Spinner />
          </div>
        )}
      </DialogFrame>
    );
  }
  return (
    <SettingsEditor
      plugin={plugin}
      saved={sources.savedSettings}
      own={sources.own}
      ownFields={sources.ownFields}
      fields={sources.fields}
      onClose={onClose}
      onSaved={onSaved}
    />
  );
}

type EditorProps = Props & { saved: unknown; own: Json; ownFields: FormField[]; fields: FormField[] };

function SettingsEditor({ plugin, saved, own, ownFields, fields, onClose, onSaved }: EditorProps) {
  const utils = useTRPCUtils();
  // Closing the dialog in any way without saving drops the edits: it opens again on what is saved.
  const [start] = useState(() => startingSettings(saved, ownFields));
  const [values, setValues] = useState<FormValues>(start.values);
  const [variables, setVariables] = useState<CustomVariable[]>(start.variables);
  const [tab, setTab] = useState("config");
  const [saving, setSaving] = useState(false);
  const { mutateAsync: updateUserConfig } = useMutation("plugIn.updateUserConfig");

  const current = useMemo(() => settingsToSave(values, variables), [values, variables]);
  const masked = useMemo(() => [...ownFields, ...fields], [ownFields, fields]);

  const save = async () => {
    if (saving) return;
    const missing = firstMissingRequired(ownFields, values);
    if (missing) {
      toast.error(requiredMessage(missing.name));
      return;
    }
    if (unnamedVariable(variables)) {
      toast.error("Tutte le variabili personalizzate devono avere un nome");
      return;
    }
    const input = { pluginId: plugin.id };
    setSaving(true);
    await utils.cancel("plugIn.getUserConfig", input);
    const previous = utils.getData("plugIn.getUserConfig", input);
    utils.setData("plugIn.getUserConfig", input, { ...previous, settings: current });
    let saved = false;
    try {
      await updateUserConfig({ pluginId: plugin.id, settings: current });
      saved = true;
    } catch (error) {
      utils.setData("plugIn.getUserConfig", input, previous);
      toast.error(`Errore nell'aggiornamento: ${error instanceof Error ? error.message : String(error)}`);
    } finally {
      void utils.invalidate("plugIn.getUserConfig", input);
      void utils.invalidate("plugIn.getMCPPlugins");
      setSaving(false);
    }
    if (saved) onSaved();
  };

  const tabs = [["config", "Configurazione"], ["variables", "Variabili"], ...(plugin.metadata ? [["info", "Info"] as const] : []), ["debug", "Debug"]] as const;
  return (
    <DialogFrame
      testId="plugin-settings-dialog"
      wide
      title={<Header plugin={plugin} />}
      description={describe(plugin)}
      onClose={onClose}
      footer={
        <>
          <DialogButton onClick={onClose}>Annulla</DialogButton>
          <DialogButton kind="primary" busy={saving} onClick={() => void save()}>
            {saving ? (
              <>
                <LoaderCircle aria-hidden className="size-4 animate-spin" />
                Salvataggio...
              </>
            ) : (
              "Salva configurazione"
            )}
          </DialogButton>
        </>
      }
    >
      <Tabs.Root value={tab} onValueChange={setTab}>
        <TabBar tabs={tabs} />
        <Tabs.Content value="config">
          {fields.length ? (
            <div className="space-y-3">
              <p className="text-sm text-gray-600">Configura le impostazioni predefinite per questo strumento:</p>
              <ConfigForm fields={fields} values={values} onChange={(name, value) => setValues((previous) => ({ ...previous, [name]: value }))} />
            </div>
          ) : (
            <div className="flex flex-col items-start gap-3 text-sm text-gray-600">
              <p>Nessuna configurazione predefinita disponibile.</p>
              <DialogButton onClick={() => setTab("variables")}>Aggiungi variabili personalizzate</DialogButton>
            </div>
          )}
        </Tabs.Content>
        <Tabs.Content value="variables">
          <VariablesTab variables={variables} onChange={setVariables} showCommand={plugin.type === "mcp-plugin"} />
        </Tabs.Content>
        {plugin.metadata && (
          <Tabs.Content value="info">
            <InfoTab details={plugin.details} />
          </Tabs.Content>
        )}
        <Tabs.Content value="debug">
          <DebugTab schema={own} saved={redactSettings(saved, masked)} current={redactSettings(current, masked)} metadata={plugin.metadata} />
        </Tabs.Content>
      </Tabs.Root>
    </DialogFrame>
  );
}
