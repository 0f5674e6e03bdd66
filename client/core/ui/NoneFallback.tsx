import { Link } from "react-router";
import { Spinner } from "./Spinner";

const area = "flex h-screen w-full flex-col items-center justify-center lg:w-[calc(100vw-200px)]";

/** Shown when an item does not exist or may not be seen; `type` names the kind of item. */
export function NoneFallback({ type }: { type: string }) {
  return (
    <div className={area}>
      <p className="text-6xl font-black">OPS</p>
      <p className="mt-2 text-gray-600">{type} non esistente o permessi mancanti per visualizzarlo</p>
      <Link to="/dc" className="mt-4 text-blue-600 underline">
        Torna ai tuoi modelli
      </Link>
    </div>
  );
}

export function LoadingPage() {
  return (
    <div className={area}>
      <Spinner className="size-12 text-gray-500" />
    </div>
  );
}

/** Shown when what a page needs could not be read; "Riprova" asks again. */
export function LoadFailedPage({ error, onRetry }: { error: unknown; onRetry: () => void }) {
  const reason = error instanceof Error && error.message ? error.message : "nessuna risposta dall'appliance";
  return (
    <div role="alert" className={area}>
      <p className="text-lg font-semibold">Impossibile caricare la pagina</p>
      <p className="mt-2 max-w-xl text-center text-gray-600">{reason}</p>
      <button type="button" onClick={onRetry} className="mt-4 rounded-md bg-gray-900 px-4 py-2 text-white hover:bg-gray-700">
        Riprova
      </button>
    </div>
  );
}
