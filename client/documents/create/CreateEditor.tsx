// "/inter/editor": name a new document and start it blank, or pick a template to fill in.
import { useRef, useState } from "react";
import { Link, useNavigate } from "react-router";
import { FilePlus2, LayoutTemplate, Search } from "lucide-react";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { toast } from "../../core/ui/toast";
import { Spinner } from "../../core/ui/Spinner";
import { ScrollingName } from "../../core/ui/ScrollingName";
import { templateTiles } from "../ui/tileFilters";

const tile = "group flex min-h-32 flex-col gap-2 rounded-xl border border-gray-200 bg-white p-4 text-left hover:border-blue-400 hover:shadow-sm";

export function CreateEditor() {
  const [title, setTitle] = useState("Nuovo documento senza nome");
  const [search, setSearch] = useState("");
  const navigate = useNavigate();
  const utils = useTRPCUtils();
  const templates = useQuery("docTemplate.getAll");
  const { createOnce } = useLostAnswer();
  // Not sent again by itself: a lost answer would make a second document.
  const create = useMutation("editor.createBlank", { retry: false });
  // A second click before the first one's answer makes no second document.
  const creating = useRef(false);
  const [pending, setPending] = useState(false);
  const busy = templates.isLoading || pending;
  const createBlank = async () => {
    if (creating.current) return;
    creating.current = true;
    setPending(true);
    try {
      const created = await createOnce({ list: "editor.getLast", matches: (doc) => doc.name === title }, () => create.mutateAsync({ title }));
      void utils.invalidate("editor.getLast");
      void navigate(`/inter/editor/${created.id}`);
    } catch (error) {
      toast.error(error instanceof Error ? error.message : String(error));
    } finally {
      creating.current = false;
      setPending(false);
    }
  };

  return (
    <ScreenFrame title="...">
      <div className={`mx-auto flex max-w-4xl flex-col items-center gap-6 px-6 py-10 ${busy ? "pointer-events-none" : ""}`}>
        <textarea
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          aria-label="Titolo del documento"
          rows={2}
          className="w-full resize-none bg-transparent text-center text-4xl font-semibold outline-none"
        />
        <label className="flex w-full max-w-xl items-center gap-2 rounded-full border border-gray-300 bg-white px-4 py-2">
          <Search aria-hidden className="size-4 text-gray-400" />
          <input
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Cerca o seleziona un docTemplate"
            className="min-w-0 flex-1 bg-transparent text-sm outline-none"
          />
          {busy && <Spinner className="size-4 text-gray-400" />}
        </label>
        <div className="grid w-full grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3">
          <button type="button" className={tile} disabled={pending} onClick={() => void createBlank()}>
            <FilePlus2 aria-hidden className="size-8 text-blue-600" />
            <span className="font-semibold">Blank</span>
            <span className="text-sm text-gray-500">Crea un editor vuoto e crea un documento da 0</span>
          </button>
          {templateTiles(templates.data ?? [], search).map((template) => (
            <Link key={template.id} to={`/dc/documentemplate/${template.id}/create`} className={tile}>
              {template.image ? <img src={template.image} alt="" className="size-8 rounded object-cover" /> : <LayoutTemplate aria-hidden className="size-8 text-gray-500" />}
              <ScrollingName name={template.name} className="font-semibold" />
              {template.desc && <span className="line-clamp-2 text-sm text-gray-500">{template.desc}</span>}
            </Link>
          ))}
        </div>
      </div>
    </ScreenFrame>
  );
}
