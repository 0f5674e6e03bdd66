// The installed tab: the built-in tools, then the installed plugins.
import { useMemo } from "react";
import { builtinTools } from "../model/builtinTools";
import { filterBySearch } from "../model/listFilters";
import type { InstalledPlugin } from "../model/records";
import { ToolCard } from "../ui/ToolCard";
import { ListError, NoMatches } from "./listStates";
import { PluginListItem } from "./PluginListItem";
import { useBuiltinSwitches } from "./useBuiltinSwitches";
import type { PluginActions } from "./usePluginActions";
import { useInstalledPlugins } from "./usePluginLists";

type Props = {
  search: string;
  actions: PluginActions;
  onConfigure: (plugin: InstalledPlugin) => void;
  onDelete: (plugin: InstalledPlugin) => void;
};

const sectionTitle = "mb-3 text-sm font-semibold uppercase tracking-wide text-gray-500";

export function InstalledTab({ search, actions, onConfigure, onDelete }: Props) {
  const switches = useBuiltinSwitches();
  const { query, plugins } = useInstalledPlugins(true);
  const tools = useMemo(() => filterBySearch(builtinTools, search, (tool) => tool), [search]);
  const shown = useMemo(
    () => filterBySearch(plugins, search, (plugin) => ({ name: plugin.name, description: plugin.desc ?? plugin.description ?? plugin.details.description })),
    [plugins, search],
  );

  return (
    <div className="space-y-8">
      <section aria-labelledby="builtin-tools">
        <h2 id="builtin-tools" className={sectionTitle}>
          Strumenti Integrati
        </h2>
        <ul className="grid grid-cols-[repeat(auto-fill,minmax(280px,1fr))] gap-3">
          {tools.map((tool) => (
            <ToolCard key={tool.id} tool={tool} on={switches.shown(tool.id)} onChange={(on) => switches.setSwitch(tool.id, on)} />
          ))}
        </ul>
      </section>
      <section aria-labelledby="installed-plugins">
        <h2 id="installed-plugins" className={sectionTitle}>
          Strumenti Aggiuntivi
        </h2>
        {query.isError && !query.data ? (
          <ListError message={query.error.message} onRetry={() => void query.refetch()} />
        ) : query.isPending ? (
          <ul aria-busy className="space-y-2">
            {[0, 1, 2].map((index) => (
              <li key={index} className="h-16 animate-pulse rounded-xl bg-gray-100" />
            ))}
          </ul>
        ) : plugins.length === 0 ? (
          <div className="rounded-xl border border-dashed border-gray-200 p-6 text-center text-sm text-gray-500">
            <p>Nessuno strumento aggiuntivo installato</p>
            <p>Vai alla scheda &quot;Disponibili&quot; per installare nuovi strumenti</p>
          </div>
        ) : shown.length === 0 ? (
          <NoMatches />
        ) : (
          <ul className="space-y-2">
            {shown.map((plugin) => (
              <PluginListItem
                key={plugin.id}
                plugin={plugin}
                switching={actions.switching.has(plugin.id)}
                container={actions.containers.get(plugin.id)}
                deleting={actions.deleting.has(plugin.id)}
                updating={actions.updatingId === plugin.id}
                anyUpdating={actions.updatingId !== null}
                onSwitch={actions.switchPlugin}
                onContainer={actions.runContainer}
                onUpdate={actions.updatePlugin}
                onConfigure={onConfigure}
                onDelete={onDelete}
              />
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
