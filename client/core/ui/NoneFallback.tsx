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
