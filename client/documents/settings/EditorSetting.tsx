// "/inter/editor/:editorId/settings": rename the document, bind a model, delete it.
import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { ArrowLeft, Bot, Search } from "lucide-react";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import type { ModelRecord } from "../../core/transport/catalogue";
import { DeleteButton } from "../../core/ui/DeleteButton";
import { NoneFallback } from "../../core/ui/NoneFallback";
import { SaveButton } from "../../core/ui/SaveButton";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { toast } from "../../core/ui/toast";
import { Dynamic } from "../appLayer";
import { ScrollingName } from "../../core/ui/ScrollingName";
import { matchingModels } from "../ui/tileFilters";

const defaultName = "Nuovo documento senza nome";

function ModelTile({ chosen, onChoose, name, desc, image, disabled }: { chosen: boolean; onChoose: () => void; name: string; desc?: string | null; image?: string | null; disabled: boolean }) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      disabled={disabled}
      onClick={onChoose}
      className={`group flex flex-col gap-1 rounded-xl border bg-white p-3 text-left ${chosen ? "border-blue-500 ring-2 ring-blue-500" : "border-gray-200 hover:border-gray-400"}`}
    >
      {image ? <img src={image} alt="" className="size-8 rounded object-cover" /> : <Bot aria-hidden className="size-8 text-gray-500" />}
      <ScrollingName name={name} className="text-sm font-semibold" />
      {desc && <span className="line-clamp-2 text-xs text-gray-500">{desc}</span>}
    </button>
  );
}

type FormProps = { editorId: string; name: string; modelId: string | null; loading?: boolean };

function SettingsForm({ editorId, name: initialName, modelId: initialModel, loading = false }: FormProps) {
  const navigate = useNavigate();
  const utils = useTRPCUtils();
  const [name, setName] = useState(initialName);
  const [modelId, setModelId] = useState<string | null>(initialModel);
  const [search, setSearch] = useState("");
  const models = useQuery("model.getViewer");
  const refresh = () => {
    void utils.invalidate("editor.get", editorId);
    void utils.invalidate("editor.getLast");
  };
  const save = useMutation("editor.setEditor", { onSettled: refresh, onError: (error) => toast.error(error.message) });
  const remove = useMutation("editor.delete", {
    onSuccess: () => {
      void utils.invalidate("editor.getLast");
      void navigate("/chat");
    },
  });

  return (
    <ScreenFrame
      title="Chat settings"
      actions={
        <SaveButton
          type="button"
          isLoading={save.isPending}
          disabled={loading}
          onClick={() => save.mutate({ name, modelId: modelId ?? undefined, editorId })}
        />
      }
    >
      <div className="mx-auto max-w-3xl px-6 py-6">
        <BackLink editorId={editorId} />
        <section className="mb-8">
          <h2 className="text-lg font-semibold">General</h2>
          <p className="mb-4 text-sm text-gray-500">Manage your style preference</p>
          <label className="block text-sm font-medium" htmlFor="editor-name">
            Name
          </label>
          <input id="editor-name" value={name} disabled={loading} onChange={(event) => setName(event.target.value)} className="mt-1 w-full rounded-md border border-gray-300 px-3 py-2 text-sm" />
          <p className="mt-1 text-xs text-gray-500">
            This is your public display name. It can be your real name or a pseudonym. You can only change this once every 30 days.
          </p>
        </section>
        <section>
          <div className="mb-1 flex items-center gap-2">
            <Dynamic className="size-5" circle={{ stroke: "#9ca3af", strokeWidth: 2 }} dot={{ fill: "white", stroke: "#9ca3af" }} />
            <span className="font-[Age] leading-none">Dynamic</span>
            <span className="text-[8px] tracking-widest text-gray-500">CONTEXT</span>
          </div>
          <p className="mb-4 text-sm text-gray-500">Select model and have fun with dynamic context</p>
          <label className="block text-sm font-medium" htmlFor="model-search">
            Model
          </label>
          <div className="mt-1 mb-3 flex items-center gap-2 rounded-md border border-gray-300 px-3 py-2">
            <Search aria-hidden className="size-4 text-gray-400" />
            <input id="model-search" value={search} onChange={(event) => setSearch(event.target.value)} placeholder="Cerca .." className="min-w-0 flex-1 text-sm outline-none" />
          </div>
          <div className="grid grid-cols-2 gap-3 sm:grid-cols-3">
            <ModelTile chosen={modelId === null} disabled={loading} onChoose={() => setModelId(null)} name="Standard" desc="Standard Model con la conoscenza generale dei modelli GPT" />
            {matchingModels(models.data ?? [], search).map((model: ModelRecord) => (
              <ModelTile key={model.id} chosen={modelId === model.id} disabled={loading} onChoose={() => setModelId(model.id)} name={model.name} desc={model.desc} image={model.image} />
            ))}
          </div>
          <p className="mt-2 text-xs text-gray-500">Select Model</p>
        </section>
        <DeleteButton title="Delete" subtitle="Manage your account settings and set e-mail preferences." buttonText="DELETE" isLoading={remove.isPending} onClick={() => remove.mutate(editorId)} />
      </div>
    </ScreenFrame>
  );
}

function BackLink({ editorId }: { editorId: string }) {
  return (
    <Link to={`/inter/editor/${editorId}`} aria-label="Torna al documento" className="mb-4 inline-flex size-8 items-center justify-center rounded hover:bg-gray-100">
      <ArrowLeft className="size-4" />
    </Link>
  );
}

/** The record could not be read: nothing to save over, only a way to try again. */
function LoadFailed({ editorId, message, retrying, onRetry }: { editorId: string; message: string; retrying: boolean; onRetry: () => void }) {
  return (
    <ScreenFrame title="Chat settings">
      <div className="mx-auto max-w-3xl px-6 py-6">
        <BackLink editorId={editorId} />
        <div role="alert" className="flex items-center gap-3 rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
          <span className="flex-1">Impossibile caricare le impostazioni del documento: {message}</span>
          <button type="button" onClick={onRetry} disabled={retrying} className="rounded-md border border-red-300 bg-white px-3 py-1 hover:bg-red-100 disabled:opacity-60">
            Riprova
          </button>
        </div>
      </div>
    </ScreenFrame>
  );
}

export function EditorSetting() {
  const { editorId = "" } = useParams();
  const record = useQuery("editor.get", editorId);
  if (record.isError) return <LoadFailed editorId={editorId} message={record.error.message} retrying={record.isFetching} onRetry={() => void record.refetch()} />;
  // Until the record arrives the form shows the defaults, read-only (the record replaces them), and Save stays off.
  if (record.isPending) return <SettingsForm key="loading" editorId={editorId} name={defaultName} modelId={null} loading />;
  if (!record.data) return <NoneFallback type="Documento" />;
  return <SettingsForm key="loaded" editorId={editorId} name={record.data.name || defaultName} modelId={record.data.modelId ?? null} />;
}
