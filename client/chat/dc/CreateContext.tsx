import { Plus, Search } from "lucide-react";
import { useDeferredValue, useMemo, useState } from "react";
import { useText } from "../../core/i18n";
import { useQuery } from "../../core/transport/hooks";
import { Spinner } from "../../core/ui/Spinner";
import { SearchField } from "../../core/ui/SearchField";
import { ContextGrid } from "./ContextGrid";
import { CreateMenu } from "./CreateMenu";
import { filterItems, indexView, type ContextKind } from "./contextItems";
import { useCreateContext } from "./useCreateContext";

function creatingLabel(creating: ReadonlySet<ContextKind>) {
  if (creating.size > 1) return "Creating...";
  if (creating.has("folder")) return "Creating folder...";
  return "Creating template...";
}

function LoadingSections() {
  return (
    <div className="flex flex-col gap-8" aria-busy="true">
      {[0, 1, 2].map((section) => (
        <div key={section} className="flex flex-col gap-3">
          {section === 0 && <div className="h-5 w-40 animate-pulse rounded bg-gray-100" />}
          <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
            {[0, 1, 2, 3].map((card) => (
              <div key={card} className="h-20 animate-pulse rounded-xl bg-gray-100" />
            ))}
          </div>
        </div>
      ))}
    </div>
  );
}

/** Search over folders and templates, their sections, and creation of either in one click. */
export function CreateContext() {
  const t = useText();
  const [query, setQuery] = useState("");
  const shownQuery = useDeferredValue(query);
  const [menuOpen, setMenuOpen] = useState(false);
  const folders = useQuery("vector.getAll");
  const templates = useQuery("docTemplate.getAll");
  const editor = useQuery("model.getEditor");
  const { create, creating } = useCreateContext();
  const shownFolders = useMemo(() => filterItems(folders.data, shownQuery), [folders.data, shownQuery]);
  const shownTemplates = useMemo(() => filterItems(templates.data, shownQuery), [templates.data, shownQuery]);

  const view = indexView(
    { items: folders.data, loading: folders.isPending && folders.fetchStatus !== "idle" },
    { items: templates.data, loading: templates.isPending && templates.fetchStatus !== "idle" },
    editor.isPending && editor.fetchStatus !== "idle",
    shownQuery,
  );
  const startCreate = (kind: ContextKind) => {
    setMenuOpen(false);
    create(kind);
  };

  return (
    <div className="relative flex h-full flex-col">
      <div
        className={`relative h-[200px] shrink-0 bg-gradient-to-br from-blue-200 via-sky-100 to-indigo-200 ${view === "loading" ? "animate-pulse opacity-50" : "opacity-90"}`}
      >
        <div className="mx-auto flex h-full max-w-4xl items-start gap-3 px-6 pt-10">
          <div className="flex-1">
            <SearchField label="Search in Dynamic Context" value={query} onChange={setQuery} clearable size="large" />
          </div>
          <CreateMenu open={menuOpen} onOpenChange={setMenuOpen} creating={creating} onCreate={startCreate}>
            <button
              type="button"
              disabled={creating.size > 0}
              className="flex h-14 items-center gap-2 rounded-2xl bg-blue-700 px-5 font-medium text-white shadow-sm hover:bg-blue-800 disabled:opacity-70"
            >
              {creating.size > 0 ? <Spinner className="size-4 text-white" /> : <Plus className="size-5" />}
              {creating.size > 0 ? creatingLabel(creating) : "Create"}
            </button>
          </CreateMenu>
        </div>
      </div>
      <div className="relative -mt-16 mx-4 mb-4 min-h-0 flex-1 overflow-auto rounded-2xl bg-white p-6 shadow-sm">
        {view === "loading" && <LoadingSections />}
        {view === "noResults" && (
          <div className="flex flex-col items-center gap-2 py-16 text-center">
            <Search className="size-10 text-gray-300" />
            <p className="font-medium text-gray-800">No results found</p>
            <p className="text-sm text-gray-500">Try adjusting your search terms or create a new item</p>
          </div>
        )}
        {view === "welcome" && (
          <div className="flex flex-col items-center gap-2 py-16 text-center">
            <p className="text-lg font-semibold text-gray-900">Welcome to your workspace!</p>
            <p className="text-sm text-gray-500">Get started by creating your first folder or document template.</p>
            <button
              type="button"
              onClick={() => setMenuOpen(true)}
              className="mt-3 rounded-xl bg-blue-600 px-4 py-2 text-sm font-medium text-white hover:bg-blue-700"
            >
              Create your first item
            </button>
          </div>
        )}
        {view === "sections" && (
          <div className="flex flex-col gap-8">
            <ContextGrid title="Folders" items={shownFolders} linkPrefix="/dc/vector/" kind="folder" />
            <ContextGrid title={t("dc.documents")} items={shownTemplates} linkPrefix="/dc/documentemplate/" kind="template" />
          </div>
        )}
      </div>
    </div>
  );
}
