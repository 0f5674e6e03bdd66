import { LoaderCircle, Star } from "lucide-react";
import { memo } from "react";
import { iconChoice } from "../model/iconChoice";
import type { RegistryPlugin } from "../model/records";
import { progressLabel, registryByline } from "../model/registryFormat";
import { PluginIcon } from "../ui/PluginIcon";

type Props = { plugin: RegistryPlugin; installing: boolean; progress: number | undefined; onInstall: (plugin: RegistryPlugin) => void };

export const RegistryPluginCard = memo(function RegistryPluginCard({ plugin, installing, progress, onInstall }: Props) {
  const name = plugin.name || plugin.id || "Unknown Plugin";
  const done = progress !== undefined && progress >= 100;
  return (
    <li data-testid="registry-card" data-plugin={plugin.id} className="flex flex-col gap-3 rounded-xl border border-gray-200 bg-white p-4">
      <div className="flex items-start gap-3">
        <PluginIcon choice={iconChoice(plugin.icon ?? "🔌", { images: false })} />
        <div className="min-w-0 flex-1">
          <h3 className="flex items-center gap-1 font-medium">
            <span className="truncate">{name}</span>
            {plugin.featured && <Star aria-label="In evidenza" className="size-4 shrink-0 fill-yellow-400 text-yellow-400" />}
          </h3>
          <p className="line-clamp-2 text-sm text-gray-500">{plugin.description || "No description available"}</p>
        </div>
      </div>
      <p className="text-xs text-gray-500">{registryByline(plugin.author, plugin.size, plugin.downloads)}</p>
      {plugin.tags.length > 0 && (
        <ul className="flex flex-wrap gap-1">
          {plugin.tags.slice(0, 3).map((tag, index) => (
            <li key={index} className="rounded-full bg-gray-100 px-2 py-0.5 text-xs text-gray-600">
              {tag}
            </li>
          ))}
        </ul>
      )}
      {installing && progress !== undefined && (
        <div className="space-y-1" data-testid="install-progress">
          <div className="flex justify-between text-xs text-gray-600">
            <span>{progressLabel(progress)}</span>
            <span>{Math.round(progress)}%</span>
          </div>
          <div
            role="progressbar"
            aria-label={`Installazione di ${name}`}
            aria-valuenow={Math.round(progress)}
            aria-valuemin={0}
            aria-valuemax={100}
            className="h-1.5 overflow-hidden rounded-full bg-gray-200"
          >
            <div className={`h-full ${done ? "bg-green-500" : "bg-blue-500"}`} style={{ width: `${progress}%` }} />
          </div>
        </div>
      )}
      <button
        type="button"
        disabled={installing}
        aria-busy={installing}
        aria-label={installing ? undefined : `Installa strumento ${name}`}
        onClick={() => onInstall(plugin)}
        className="mt-auto inline-flex items-center justify-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {installing ? (
          <>
            <LoaderCircle aria-hidden className="size-4 animate-spin" />
            {done ? "Installazione completata" : "Installazione in corso..."}
          </>
        ) : (
          "Installa strumento"
        )}
      </button>
    </li>
  );
});
