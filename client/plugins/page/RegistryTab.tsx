// The registry tab: a source to choose, and the cards of its plugins that match the search.
import { useId, useMemo } from "react";
import { useShownCount } from "../../core/hooks/useShownCount";
import { filterBySearch } from "../model/listFilters";
import type { RegistryPlugin } from "../model/records";
import { RegistryPluginCard } from "./RegistryPluginCard";
import { useRegistry, type RegistrySource } from "./usePluginLists";
import { ListError, NoMatches } from "./listStates";

type Props = {
  search: string;
  source: RegistrySource;
  onSource: (source: RegistrySource) => void;
  installing: ReadonlyMap<string, true>;
  progress: Readonly<Record<string, number>>;
  onInstall: (plugin: RegistryPlugin) => void;
};

export function RegistryTab({ search, source, onSource, installing, progress, onInstall }: Props) {
  const selectId = useId();
  const { query, plugins } = useRegistry(source);
  const shown = useMemo(() => filterBySearch(plugins, search, (plugin) => ({ name: plugin.name, description: plugin.description })), [plugins, search]);
  // A first page of cards fills the window; more follow as it scrolls.
  const { count, marker } = useShownCount(`${source}\n${search}`, 24);
  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-center gap-3">
        <label htmlFor={selectId} className="text-sm font-medium">
          Sorgente:
        </label>
        <select
          id={selectId}
          value={source}
          onChange={(event) => onSource(event.target.value as RegistrySource)}
          className="rounded-md border border-gray-300 bg-white px-2 py-1.5 text-sm"
        >
          <option value="docker">Docker Registry (Pubblico)</option>
          <option value="our">Sorvane Pro Registry</option>
        </select>
        <span className="ml-auto text-sm text-gray-500" data-testid="registry-count">
          {plugins.length} strumenti disponibili
        </span>
      </div>
      {query.isError ? (
        <ListError message={query.error.message} onRetry={() => void query.refetch()} />
      ) : query.isPending ? (
        <ul aria-busy className="grid grid-cols-[repeat(auto-fill,minmax(260px,1fr))] gap-3">
          {[0, 1, 2].map((index) => (
            <li key={index} className="h-44 animate-pulse rounded-xl bg-gray-100" />
          ))}
        </ul>
      ) : shown.length === 0 ? (
        search ? <NoMatches /> : null
      ) : (
        <>
          <ul aria-label="Strumenti disponibili" className="grid grid-cols-[repeat(auto-fill,minmax(260px,1fr))] gap-3">
            {shown.slice(0, count).map((plugin) => (
              <RegistryPluginCard
                key={plugin.id}
                plugin={plugin}
                installing={installing.has(plugin.id)}
                progress={progress[plugin.id]}
                onInstall={onInstall}
              />
            ))}
          </ul>
          {count < shown.length && <div ref={marker} aria-hidden className="h-px" />}
        </>
      )}
    </div>
  );
}
