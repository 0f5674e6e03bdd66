import { LoaderCircle, Play, RefreshCw, Settings, Square, Trash2 } from "lucide-react";
import { memo, type ReactNode } from "react";
import { iconChoice } from "../model/iconChoice";
import { isDocker, type InstalledPlugin } from "../model/records";
import { PluginIcon } from "../ui/PluginIcon";
import { Toggle } from "../ui/Toggle";
import type { ContainerOperation } from "./usePluginActions";

const statusOf = (status: string | undefined) =>
  status === "running"
    ? { dot: "bg-green-500", word: "Attivo" }
    : status === "stopped"
      ? { dot: "bg-red-500", word: "Fermato" }
      : { dot: "bg-gray-400", word: "Non trovato" };

type RowButtonProps = { label: string; title?: string; busy?: boolean; disabled?: boolean; onClick: () => void; children: ReactNode };

function RowButton({ label, title = label, busy, disabled, onClick, children }: RowButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={label}
      aria-busy={busy}
      disabled={disabled}
      onClick={onClick}
      className="flex size-8 items-center justify-center rounded-md text-gray-600 hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50"
    >
      {busy ? <LoaderCircle aria-hidden className="size-4 animate-spin" /> : children}
    </button>
  );
}

export type PluginRowProps = {
  plugin: InstalledPlugin;
  switching: boolean;
  container: ContainerOperation | undefined;
  deleting: boolean;
  /** This row's update runs. */
  updating: boolean;
  /** Some row's update runs. */
  anyUpdating: boolean;
  onSwitch: (plugin: InstalledPlugin) => void;
  onContainer: (plugin: InstalledPlugin, operation: ContainerOperation) => void;
  onUpdate: (plugin: InstalledPlugin) => void;
  onConfigure: (plugin: InstalledPlugin) => void;
  onDelete: (plugin: InstalledPlugin) => void;
};

/** One installed plugin: icon, name, container state, and its controls. */
export const PluginListItem = memo(function PluginListItem(props: PluginRowProps) {
  const { plugin, switching, container, deleting, updating, anyUpdating } = props;
  const docker = isDocker(plugin);
  const status = statusOf(plugin.containerStatus);
  const canStart = plugin.containerStatus === "stopped" || plugin.containerStatus === "not_found";
  const description = plugin.desc ?? plugin.description ?? plugin.details.description;
  return (
    <li data-testid="plugin-row" data-plugin={plugin.id} className="flex items-center gap-3 rounded-xl border border-gray-200 bg-white p-3">
      <PluginIcon choice={iconChoice(plugin.icon ?? plugin.details.icon)} />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <h3 className="truncate font-medium">{plugin.name}</h3>
          {docker && (
            <span data-testid="container-status" className="flex items-center gap-1 text-xs text-gray-600">
              <span aria-hidden className={`size-2 rounded-full ${status.dot}`} />
              {status.word}
            </span>
          )}
        </div>
        {description && <p className="truncate text-sm text-gray-500">{description}</p>}
      </div>
      <div className="flex items-center gap-1">
        {docker && canStart && (
          <RowButton label={`Avvia ${plugin.name}`} busy={container === "starting"} disabled={container !== undefined} onClick={() => props.onContainer(plugin, "starting")}>
            <Play aria-hidden className="size-4" />
          </RowButton>
        )}
        {docker && plugin.containerStatus === "running" && (
          <RowButton label={`Ferma ${plugin.name}`} busy={container === "stopping"} disabled={container !== undefined} onClick={() => props.onContainer(plugin, "stopping")}>
            <Square aria-hidden className="size-4" />
          </RowButton>
        )}
        {docker && (
          <RowButton label={`Aggiorna ${plugin.name}`} title="Aggiorna plugin" busy={updating} disabled={anyUpdating} onClick={() => props.onUpdate(plugin)}>
            <RefreshCw aria-hidden className="size-4" />
          </RowButton>
        )}
        <RowButton label={`Configura ${plugin.name}`} onClick={() => props.onConfigure(plugin)}>
          <Settings aria-hidden className="size-4" />
        </RowButton>
        <RowButton label={`Elimina ${plugin.name}`} busy={deleting} disabled={deleting} onClick={() => props.onDelete(plugin)}>
          <Trash2 aria-hidden className="size-4" />
        </RowButton>
        <Toggle label={`Attiva ${plugin.name}`} checked={plugin.enabled} disabled={switching} onChange={() => props.onSwitch(plugin)} />
      </div>
    </li>
  );
});
